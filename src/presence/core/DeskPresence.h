#pragma once

#include "db/core/DbConnection.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>

class PgConnection;
class QSocketNotifier;

// Tells the other desks on a server which record this desk's editor has open, and learns which
// records theirs have open. A desk holds a shared advisory lock on the record it shows, on a
// connection of its own that carries the user's name (EditorName): the server lets the lock go
// with the connection, so a desk that ends, however it ends, leaves nothing behind. Each change
// is announced, and the other desks then read the server's locks; they read them every few
// seconds as well, for a desk that went without a word. Nothing waits for the server: every
// statement's answer is read when its socket has it. Nothing of this runs on a file.
class DeskPresence : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPollMs = 3000;
    // The first key of the advisory locks: the second is the record's 编号.
    static constexpr int kLockSpace = 0x4c4d4544;
    static constexpr const char* kChannel = "lumestra_editors";

    explicit DeskPresence(QObject* parent = nullptr, int pollMs = kPollMs);
    ~DeskPresence() override;

    // Starts on the server `source` names (false for a file, or when the server did not answer)
    // for the program user `user`.
    bool Start(const DataSource& source, const QString& user);
    // Lets go of the record, telling the other desks.
    void Stop();
    // Starts again after the server came back (the change feed resumed).
    void Resume();
    bool Running() const;

    // The record this desk's editor shows now; 0 for none.
    void Show(std::int64_t id);
    // The records other desks show, each with the names of their users in order.
    const QHash<std::int64_t, QStringList>& Editors() const { return m_editors; }

  signals:
    void EditorsChanged();
    // The server holds what Show asked for (tests wait for it).
    void Shown(std::int64_t id);

  private:
    bool Connect();
    void Disconnect();
    void Read();
    // Sends what waits, when no answer is awaited.
    void SendNext();
    void TakeEditors(const QList<QStringList>& rows);

    DataSource m_source;
    QString m_user;
    std::unique_ptr<PgConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_poll;
    enum class Sent { Nothing, Show, Read };
    Sent m_sent = Sent::Nothing;
    std::int64_t m_wanted = 0; // the record the editor shows
    std::int64_t m_held = 0;   // the record the server holds for this desk (or was asked to)
    bool m_readWanted = false;
    QHash<std::int64_t, QStringList> m_editors;
};
