#include "db/SqlConnection.h"

#include "db/Dialect.h"
#include "db/RawKeyCache.h"
#include "db/SqlStatement.h"
#include "db/Sqlite.h"
#include "db/StaticResultSet.h"
#include "db/StoredDate.h"

#include <QFileInfo>

#include <malloc.h>

SqlConnection::~SqlConnection() {
    Close();
}

bool SqlConnection::Open(const QString& path, const QString& password, Mode mode) {
    // Without a password the engine would write the customer data in the clear.
    if (mode == Mode::Create && password.isEmpty())
        return SetError("The database password must not be empty.");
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
        const QString error = m_error;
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

bool SqlConnection::Execute(const QString& statement, const QStringList& params) {
    if (!m_db)
        return SetError("The connection is closed.");
    SqlStatement stmt(m_db, Dialect::TranslateStatement(statement));
    if (stmt.Bind(params))
        while (stmt.Step()) {
        }
    return stmt.Failed() ? SetError(stmt.Error()) : true;
}

std::unique_ptr<StaticResultSet> SqlConnection::Query(const QString& statement, const QStringList& params) {
    if (!m_db) {
        SetError("The connection is closed.");
        return nullptr;
    }
    auto rows = std::make_unique<StaticResultSet>(this, Dialect::QueryTable(statement));
    if (!rows->Load(Dialect::TranslateQuery(statement), params)) {
        SetError(rows->LastError());
        return nullptr;
    }
    return rows;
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
    const QString error = m_error;
    ExecuteNative("ROLLBACK");
    return written || SetError(error);
}

bool SqlConnection::SetError(const QString& error) {
    m_error = error;
    return false;
}

void KeepFreedPageCacheMemory() {
    mallopt(M_TRIM_THRESHOLD, 2 * SqlConnection::kPageCacheKib * 1024);
}
