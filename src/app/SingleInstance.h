#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

// Makes sure one copy of the program runs per user. The first copy holds a lock named after
// the program and listens for later copies; a later copy asks it to bring its main window up
// and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy. Otherwise the running copy has been asked to show itself.
    bool Acquire();
    void Release();

  signals:
    void ActivationRequested();

  private:
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
