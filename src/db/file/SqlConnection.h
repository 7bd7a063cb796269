#pragma once

#include "db/core/DbConnection.h"

struct sqlite3;
struct sqlite3_stmt;

// A connection to one encrypted database file: the engine of a single desk.
class SqlConnection : public DbConnection {
  public:
    enum class Mode { OpenExisting, Create };
    // Each connection's page cache, in KiB: 64 MB holds a database three times the size of
    // 100,000 records.
    static constexpr int kPageCacheKib = 65536;

    SqlConnection() = default;
    ~SqlConnection() override;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool Open(const QString& path, const QString& password, Mode mode = Mode::OpenExisting);
    void Close();

    using DbConnection::Execute;
    using DbConnection::Select;
    bool Execute(const Sql::Statement& statement) override;
    bool ExecuteNative(const QString& sql) override;
    bool Select(const Sql::Statement& statement, RowSink& sink) override;
    bool ReadRow(const QString& table, std::int64_t key, const QStringList& columns, RowSink& sink) override;
    std::optional<std::int64_t> InsertRow(const QString& table, const QStringList& names,
                                          const QStringList& values,
                                          std::optional<std::int64_t> key) override;
    bool UpdateRow(const QString& table, std::int64_t key, const QStringList& names,
                   const QStringList& values, std::int64_t version) override;
    // One desk alone works on a file: rows carry no versions.
    bool Shared() const override { return false; }
    bool Rekey(const QString& newPassword);
    // Takes the write lock and changes one page in a transaction that is rolled back: fails, with
    // the engine's reason, when the file cannot be written at all (read-only, locked, disk full).
    bool ProbeWrite();

    sqlite3* Handle() const { return m_db; }

  private:
    bool OpenKeyed(const QString& path, const QByteArray& key, Mode mode);
    bool Configure(const QByteArray& key);
    static int WaitWhileBusy(void*, int tries);
    // Steps through the statement's rows, handing each to `sink` with column 0 as its key, and
    // counts them in `rows`.
    bool Deliver(const QString& sql, const QStringList& params, RowSink& sink, std::int64_t* rows = nullptr);

    sqlite3* m_db = nullptr;
};

// Lets the allocator keep freed memory of about two page caches instead of handing it back to the
// system at once. The programs open their connection again and again (after the login, the
// settings, a print); a new connection's page cache then reuses the memory of the one before
// instead of faulting in fresh pages, one per page read (measured: a cold search over 100,000
// records costs half again as much without it). Called once at start.
void KeepFreedPageCacheMemory();
// Hands the freed memory the allocator keeps (see KeepFreedPageCacheMemory) back to the system.
void GiveBackFreedMemory();
