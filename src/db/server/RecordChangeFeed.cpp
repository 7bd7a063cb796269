/*
 * Keeps one listening server connection alive and turns its announcements into Changed signals.
 * Connect opens a connection of its own and hands its socket to a QSocketNotifier, and Read runs
 * each time that socket becomes readable. A failed start or a drop hands over to a timer that
 * calls Connect until it succeeds. Stop and Dropped go through Disconnect, which clears the
 * notifier and the connection together.
 */
#include "db/server/RecordChangeFeed.h"

#include "db/server/PgConnection.h"

#include <QSocketNotifier>

RecordChangeFeed::RecordChangeFeed(QObject* parent, int retryMs) : QObject(parent) {
    m_retry.setInterval(retryMs);
    // Every success from the timer emits Resumed, including the first one after a Start that could
    // not connect.
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (Connect())
            emit Resumed();
    });
}

RecordChangeFeed::~RecordChangeFeed() = default;

bool RecordChangeFeed::Start(const DataSource& source) {
    Stop();
    if (!source.IsServer())
        return false;
    m_source = source;
    if (Connect())
        return true;
    m_retry.start();
    return false;
}

void RecordChangeFeed::Stop() {
    m_retry.stop();
    Disconnect();
}

// The notifier may be the one whose signal runs now: it goes once the signal has returned.
void RecordChangeFeed::Disconnect() {
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    m_connection.reset();
}

bool RecordChangeFeed::Listening() const {
    return m_notifier != nullptr;
}

bool RecordChangeFeed::Connect() {
    auto connection = std::make_unique<PgConnection>();
    // The new connection replaces nothing until it opens, listens and has a socket; otherwise it
    // is destroyed here.
    if (!connection->Open(m_source.server) || !connection->Listen() || connection->Socket() < 0)
        return false;
    m_retry.stop();
    m_connection = std::move(connection);
    m_notifier = std::make_unique<QSocketNotifier>(m_connection->Socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &RecordChangeFeed::Read);
    return true;
}

void RecordChangeFeed::Read() {
    QList<RecordChange> changes;
    for (const PgConnection::Change& change : m_connection->TakeChanges()) {
        const auto kind = change.kind == PgConnection::Change::Kind::Insert   ? RecordChange::Kind::Insert
                          : change.kind == PgConnection::Change::Kind::Delete ? RecordChange::Kind::Delete
                                                                              : RecordChange::Kind::Update;
        changes.append({kind, change.id});
    }
    // A connection the server dropped has closed its socket: the notifier would fire for ever.
    if (m_connection->Socket() != int(m_notifier->socket()))
        Dropped();
    if (!changes.isEmpty())
        emit Changed(changes);
}

void RecordChangeFeed::Dropped() {
    Disconnect();
    m_retry.start();
}
