#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;
class StaticResultSet;

// A connection to one encrypted database file. Every failing call returns false (or null)
// and leaves the engine's text for the error in LastError().
class SqlConnection {
  public:
    enum class Mode { OpenExisting, Create };
    // Each connection's page cache, in KiB: 64 MB holds a database three times the size of
    // 100,000 records.
    static constexpr int kPageCacheKib = 65536;

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool Open(const QString& path, const QString& password, Mode mode = Mode::OpenExisting);
    void Close();

    // Runs a statement of the program's dialect with its parameters; returned rows are dropped.
    bool Execute(const QString& statement, const QStringList& params = {});
    // A snapshot of the rows of a SELECT of the program's dialect.
    std::unique_ptr<StaticResultSet> Query(const QString& statement, const QStringList& params = {});
    // Runs SQLite's own SQL unchanged (schema work of the database tool).
    bool ExecuteNative(const QString& sql);
    bool Rekey(const QString& newPassword);
    // Takes the write lock and changes one page in a transaction that is rolled back: fails, with
    // the engine's reason, when the file cannot be written at all (read-only, locked, disk full).
    bool ProbeWrite();

    const QString& LastError() const { return m_error; }
    sqlite3* Handle() const { return m_db; }
    bool SetError(const QString& error);

  private:
    bool OpenKeyed(const QString& path, const QByteArray& key, Mode mode);
    bool Configure(const QByteArray& key);
    static int WaitWhileBusy(void*, int tries);

    sqlite3* m_db = nullptr;
    QString m_error;
};

// Lets the allocator keep freed memory of about two page caches instead of handing it back to the
// system at once. The programs open their connection again and again (after the login, the
// settings, a print); a new connection's page cache then reuses the memory of the one before
// instead of faulting in fresh pages, one per page read (measured: a cold search over 100,000
// records costs half again as much without it). Called once at start.
void KeepFreedPageCacheMemory();
