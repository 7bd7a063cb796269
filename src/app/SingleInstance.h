#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

// Makes sure one copy of the program runs per user. The first copy holds a lock named after
// the program and listens for later copies; a later copy asks it to bring its main window up
// and then ends. Lock and socket live in a folder only the user can write, so no other account
// can take the name first.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The user's runtime folder, or the user's configuration folder when there is none;
    // LUMESTRA_INSTANCE_DIR instead when it is set (tests keep their copies apart with it).
    static QString DefaultFolder();

    explicit SingleInstance(const QString& name, const QString& folder = DefaultFolder(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy, also when no lock can be made at all (a read-only or full
    // folder). Otherwise the running copy has been asked to show itself.
    bool Acquire();
    void Release();

  signals:
    void ActivationRequested();

  private:
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
