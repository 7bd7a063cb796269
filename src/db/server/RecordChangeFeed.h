#pragma once

#include "db/core/DbConnection.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class PgConnection;
class QSocketNotifier;

// A change another desk made to a customer record.
struct RecordChange {
    enum class Kind { Insert, Update, Delete };
    Kind kind;
    std::int64_t id;
    bool operator==(const RecordChange&) const = default;
};

// Follows the changes other desks make to customer records on a server: a connection of its
// own listens for the server's announcements and the event loop watches its socket. A dropped
// connection is opened again quietly, every few seconds until the server answers; changes made
// meanwhile were not heard, which Resumed() tells.
class RecordChangeFeed : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRetryMs = 3000;

    explicit RecordChangeFeed(QObject* parent = nullptr, int retryMs = kRetryMs);
    ~RecordChangeFeed() override;

    // Starts following the server `source` names (nothing happens for a file); true when the
    // server listens now, false when it keeps trying.
    bool Start(const DataSource& source);
    void Stop();
    bool Listening() const;

  signals:
    // What other desks changed, in the order they did it.
    void Changed(const QList<RecordChange>& changes);
    // Listening again after the connection dropped: changes may have been missed.
    void Resumed();

  private:
    bool Connect();
    void Read();
    void Dropped();
    void Disconnect();

    DataSource m_source;
    std::unique_ptr<PgConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
};
