#include "db/file/SqlConnection.h"

#include "db/core/Dialect.h"
#include "db/file/RawKeyCache.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"
#include "db/file/SqliteRenderer.h"
#include "db/file/StoredDate.h"

#include <QFileInfo>

#include <malloc.h>

SqlConnection::~SqlConnection() {
    Close();
}

bool SqlConnection::Open(const QString& path, const QString& password, Mode mode) {
    // Without a password the engine would write the customer data in the clear.
    if (mode == Mode::Create && password.isEmpty())
        return SetError("The database password must not be empty.");
    // Reading a FIFO would wait for a writer for ever, reading a device would never end.
    if (const QFileInfo file(path); file.exists() && !file.isFile())
        return SetError(path + " is not a regular file.");
    const QByteArray rawKey = mode == Mode::OpenExisting && !password.isEmpty()
                                  ? RawKeyCache::RawKey(path, password)
                                  : QByteArray();
    if (!rawKey.isEmpty()) {
        if (OpenKeyed(path, rawKey, mode))
            return true;
        // The file may use other key settings; the engine's own derivation decides.
        RawKeyCache::Forget(path, password);
    }
    return OpenKeyed(path, password.toUtf8(), mode);
}

bool SqlConnection::OpenKeyed(const QString& path, const QByteArray& key, Mode mode) {
    Close();
    // An empty file would open as an empty database; it holds no customer data, so it is refused.
    if (mode == Mode::OpenExisting && QFileInfo(path).exists() && QFileInfo(path).size() == 0)
        return SetError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        SetError(QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(SQLITE_NOMEM)));
        Close();
        return false;
    }
    if (!Configure(key)) {
        const QString error = LastError();
        Close();
        return SetError(error);
    }
    return true;
}

bool SqlConnection::Configure(const QByteArray& key) {
    // An empty password means a file without encryption, as the engine defines it.
    if (!key.isEmpty() && sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
        return SetError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // 4 KB pages: a cold read of the file takes a quarter of the reads that the engine's 1 KB
    // pages take. Every file the programs make uses them (the mirror and backups are byte copies).
    if (!key.isEmpty() && !ExecuteNative("PRAGMA cipher_page_size = 4096;"))
        return false;
    sqlite3_busy_handler(m_db, &SqlConnection::WaitWhileBusy, nullptr);
    if (!StoredDate::RegisterFunctions(m_db))
        return SetError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Reading the schema proves the password. The page cache holds a studio's whole database
    // decrypted (100,000 records take 20 MB), so repeated searches do not decrypt the file again;
    // it takes memory only for the pages read, and a larger one costs a cold read no more. The
    // default rollback journal keeps every committed change in the database file itself.
    return ExecuteNative(
        QString("SELECT count(*) FROM sqlite_master; PRAGMA cache_size = -%1;").arg(kPageCacheKib));
}

// Another connection holds the file only briefly (a background backup's step, a save): a retry
// every millisecond gets in soon after it lets go, where the engine's own handler would sleep ever
// longer between tries. Gives up after about five seconds.
int SqlConnection::WaitWhileBusy(void*, int tries) {
    constexpr int kTries = 5000;
    if (tries >= kTries)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

void SqlConnection::Close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqlConnection::Execute(const Sql::Statement& statement) {
    if (!m_db)
        return SetError("The connection is closed.");
    SqlStatement stmt(m_db, SqliteRenderer().Render(statement));
    if (stmt.Bind(statement.values))
        while (stmt.Step()) {
        }
    return stmt.Failed() ? SetError(stmt.Error()) : true;
}

using Dialect::QuoteName;

bool SqlConnection::Select(const Sql::Statement& statement, RowSink& sink) {
    if (!m_db)
        return SetError("The connection is closed.");
    if (statement.kind != Sql::Statement::Kind::Select)
        return SetError("Only a SELECT reads rows.");
    return Deliver(SqliteRenderer().Query(statement), statement.values, sink);
}

bool SqlConnection::ReadRow(const QString& table, std::int64_t key, const QStringList& columns,
                            RowSink& sink) {
    QStringList quoted;
    for (const QString& name : columns)
        quoted.append(QuoteName(name));
    std::int64_t rows = 0;
    if (!Deliver(
            QString("SELECT _rowid_, %1 FROM %2 WHERE _rowid_=?").arg(quoted.join(','), QuoteName(table)),
            {QString::number(key)}, sink, &rows))
        return false;
    return rows > 0 || SetError(RowErrors::kNoCurrentRow);
}

bool SqlConnection::Deliver(const QString& sql, const QStringList& params, RowSink& sink,
                            std::int64_t* rows) {
    SqlStatement stmt(m_db, sql);
    if (!stmt.Bind(params))
        return SetError(stmt.Error());
    sqlite3_stmt* s = stmt.Handle();
    const int columns = sqlite3_column_count(s);
    QStringList names;
    for (int c = 1; c < columns; ++c)
        names.append(QString::fromUtf8(sqlite3_column_name(s, c)));
    sink.Columns(names);
    std::vector<std::string_view> fields(size_t(std::max(columns - 1, 0)));
    while (stmt.Step()) {
        for (int c = 1; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            fields[size_t(c - 1)] =
                text ? std::string_view(text, size_t(sqlite3_column_bytes(s, c))) : std::string_view();
        }
        sink.Row(sqlite3_column_int64(s, 0), 0, fields);
        if (rows)
            ++*rows;
    }
    return stmt.Failed() ? SetError(stmt.Error()) : true;
}

std::optional<std::int64_t> SqlConnection::InsertRow(const QString& table, const QStringList& names,
                                                     const QStringList& values,
                                                     std::optional<std::int64_t> key) {
    QStringList columns;
    QStringList marks;
    for (const QString& name : names) {
        columns.append(QuoteName(name));
        marks.append("?");
    }
    QStringList params = values;
    if (key) {
        columns.prepend("_rowid_");
        marks.prepend("?");
        params.prepend(QString::number(*key));
    }
    const QString sql = columns.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table))
                                          : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(QuoteName(table), columns.join(','), marks.join(','));
    SqlStatement stmt(m_db, sql);
    if (stmt.Bind(params))
        stmt.Step();
    if (stmt.Failed()) {
        SetError(stmt.Error());
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(m_db);
}

bool SqlConnection::UpdateRow(const QString& table, std::int64_t key, const QStringList& names,
                              const QStringList& values, std::int64_t) {
    QStringList sets;
    for (const QString& name : names)
        sets.append(QuoteName(name) + "=?");
    SqlStatement stmt(m_db,
                      QString("UPDATE %1 SET %2 WHERE _rowid_=?").arg(QuoteName(table), sets.join(',')));
    if (stmt.Bind(values + QStringList{QString::number(key)}))
        stmt.Step();
    if (stmt.Failed())
        return SetError(stmt.Error());
    return sqlite3_changes(m_db) > 0 || SetError(RowErrors::kRowNotFound);
}

bool SqlConnection::ExecuteNative(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    SetError(QString::fromUtf8(error ? error : sqlite3_errmsg(m_db)));
    sqlite3_free(error);
    return false;
}

bool SqlConnection::Rekey(const QString& newPassword) {
    const QByteArray key = newPassword.toUtf8();
    if (sqlite3_rekey(m_db, key.constData(), int(key.size())) != SQLITE_OK)
        return SetError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return true;
}

bool SqlConnection::ProbeWrite() {
    int version = 0;
    {
        SqlStatement read(m_db, "PRAGMA user_version");
        if (!read.Bind({}) || !read.Step())
            return SetError(read.Error());
        version = sqlite3_column_int(read.Handle(), 0);
    }
    // Setting the version to its own value rewrites the first page, which goes to the journal first.
    if (!ExecuteNative("BEGIN IMMEDIATE"))
        return false;
    const bool written = ExecuteNative("PRAGMA user_version = " + QString::number(version));
    const QString error = LastError();
    // A failed write may have ended the transaction already; one still open must end here, or the
    // connection would keep the write lock and every other connection would wait for it.
    if (!sqlite3_get_autocommit(m_db) && !ExecuteNative("ROLLBACK"))
        return false;
    return written || SetError(error);
}

void KeepFreedPageCacheMemory() {
    mallopt(M_TRIM_THRESHOLD, 2 * SqlConnection::kPageCacheKib * 1024);
}

void GiveBackFreedMemory() {
    malloc_trim(0);
}
