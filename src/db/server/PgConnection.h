#pragma once

#include "db/core/DbConnection.h"

#include <QHash>

#include <vector>

struct pg_conn;
struct pg_result;

// A connection to a PostgreSQL server that several desks share. Statements go with their
// parameters bound, never written into the text. Every table has a key column (the hidden
// _rowid where the file engine has none), and each row of 列表 a version that every update
// raises, so that a save made against an older version is refused.
class PgConnection : public DbConnection {
  public:
    // A change another desk made to a customer record, as the server announced it.
    struct Change {
        enum class Kind { Insert, Update, Delete } kind;
        std::int64_t id;
    };

    PgConnection() = default;
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Opens the server the connection text names (see ServerChoice::Parameters).
    bool Open(const QString& connectionText);
    void Close();

    using DbConnection::Execute;
    using DbConnection::Select;
    bool Execute(const Sql::Statement& statement) override;
    bool ExecuteNative(const QString& sql) override;
    bool Select(const Sql::Statement& statement, RowSink& sink) override;
    bool ReadRow(const QString& table, std::int64_t key, const QStringList& columns, RowSink& sink) override;
    std::optional<std::vector<std::int64_t>> InsertRows(const QString& table, const QStringList& names,
                                                        const QList<QStringList>& rows) override;
    std::optional<std::int64_t> InsertRow(const QString& table, const QStringList& names,
                                          const QStringList& values,
                                          std::optional<std::int64_t> key) override;
    bool UpdateRow(const QString& table, std::int64_t key, const QStringList& names,
                   const QStringList& values, std::int64_t version) override;
    bool Shared() const override { return true; }

    // Other programs connected to the same database, told apart by their application name.
    int OtherDesks() override;
    QStringList UnreadableColumns(const QString& table) override;
    bool MayInsert(const QString& table) override;

    // Asks the server for the announcements of changes to customer records.
    bool Listen();
    // Asks the server for the announcements on `channel`.
    bool Listen(const QString& channel);
    // The socket to watch for announcements; -1 when closed.
    int Socket() const;
    // The changes other desks announced since the last call.
    std::vector<Change> TakeChanges();
    // The texts of the announcements that came since the last call.
    QList<QByteArray> TakeNotices();

    // The name the other programs connected see this connection by.
    bool SetApplicationName(const QByteArray& name);

    // A statement whose answer is read later, so the caller never waits for the server: the
    // engine's own SQL, with bound parameters one statement, without them several. One at a time.
    bool Send(const QString& sql, const QStringList& params = {});
    // Reads what came of the answer; true once all of it came.
    bool AnswerCame();
    // The rows of the answer's last statement, once it came (NULL reads as a null QString); no
    // value, with the error set, when a statement failed.
    std::optional<QList<QStringList>> TakeAnswer();

  private:
    // The key column of a table and whether its rows carry a version, read once per table.
    struct TableKeys {
        QString key;
        bool versioned = false;
        QStringList columns;    // in the table's order
        QStringList unreadable; // the columns the login may not SELECT
    };
    const TableKeys* Keys(const QString& table);
    // The statement with each column the login may not read taken as NULL under its own name.
    static Sql::Statement Readable(const Sql::Statement& statement, const TableKeys& keys);
    // The names (and their values) of the columns the login may read.
    static void KeepReadable(const TableKeys& keys, QStringList& names, QStringList& values);
    // Runs a translated statement, or with `native` the engine's own SQL (several statements, no
    // parameters); the result (to be freed) or nullptr with the error set.
    pg_result* Run(const QString& sql, const QStringList& params, bool native = false);
    // Whether `sql` may go to the server: false, with the error set, while it belongs to a
    // transaction the connection lost.
    bool MaySend(const QString& sql);
    // Notes whether a transaction is open after a statement, or lost with the connection.
    void FollowTransaction(const pg_result* result);
    // The engine's text for the failure of `result` (nullptr when there is none).
    QString ErrorText(const pg_result* result) const;
    bool Deliver(pg_result* result, int firstField, RowSink& sink);

    pg_conn* m_conn = nullptr;
    QByteArray m_applicationName;
    QByteArray m_deskId;
    QHash<QString, TableKeys> m_keys;
    // A transaction is open on the server.
    bool m_inTransaction = false;
    // Why the connection broke inside a transaction; empty while it did not.
    QString m_lostTransaction;
};
