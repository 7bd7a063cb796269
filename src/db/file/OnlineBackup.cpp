#include "db/file/OnlineBackup.h"

#include "db/file/DatabaseCheck.h"
#include "db/file/SqlConnection.h"
#include "db/file/Sqlite.h"

#include <QFileInfo>

#include <memory>
#include <thread>

namespace OnlineBackup {
namespace {

// About half a minute of a database held by others without a pause.
constexpr int kMaxBusyWaits = 30000;

struct BackupDeleter {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using BackupHandle = std::unique_ptr<sqlite3_backup, BackupDeleter>;

// The steps of one copy. The last step runs inside a read transaction of the source that stays
// open while the records are counted, so the count belongs to the state the copy holds.
class Copier {
  public:
    Copier(SqlConnection& source, sqlite3* target, sqlite3_backup* backup, const Options& options)
        : m_source(source), m_target(target), m_backup(backup), m_options(options) {}

    Result Run() {
        // A step of no pages learns the size of the source without copying anything.
        int rc = sqlite3_backup_step(m_backup, 0);
        int restarts = 0;
        int busyWaits = 0;
        int lastRemaining = sqlite3_backup_remaining(m_backup);
        while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            rc = sqlite3_backup_remaining(m_backup) <= m_options.pagesPerStep
                     ? LastStep()
                     : sqlite3_backup_step(m_backup, m_options.pagesPerStep);
            if (rc == SQLITE_DONE)
                return m_result;
            if (rc != SQLITE_OK) {
                // A save holds the database: the step is tried again shortly.
                if (++busyWaits > kMaxBusyWaits)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            busyWaits = 0;
            const int remaining = sqlite3_backup_remaining(m_backup);
            if (remaining > lastRemaining && ++restarts > m_options.maxRestarts)
                return Fail("复制期间数据库一直在被修改");
            lastRemaining = remaining;
            // The copied pages are written out between steps, while the database is free, so the
            // last step, which holds it, has few left to write.
            sqlite3_db_cacheflush(m_target);
            std::this_thread::sleep_for(m_options.pause);
        }
        m_result.diskFull = (rc & 0xff) == SQLITE_FULL;
        return Fail(QString::fromUtf8(sqlite3_errstr(rc)));
    }

  private:
    int LastStep() {
        const auto start = std::chrono::steady_clock::now();
        if (!m_source.ExecuteNative("BEGIN; SELECT count(*) FROM sqlite_master;")) {
            m_source.ExecuteNative("ROLLBACK");
            return SQLITE_BUSY;
        }
        const int rc = sqlite3_backup_step(m_backup, m_options.pagesPerStep);
        if (rc == SQLITE_DONE) {
            m_result.records = DatabaseCheck::RecordCount(m_source);
            m_result.copied = m_result.records >= 0;
            if (!m_result.copied)
                m_result.error = QString::fromUtf8(sqlite3_errmsg(m_source.Handle()));
        }
        m_source.ExecuteNative("COMMIT");
        m_result.lastStepHeld =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        return rc;
    }

    Result Fail(const QString& error) {
        m_result.copied = false;
        m_result.error = error;
        return m_result;
    }

    SqlConnection& m_source;
    sqlite3* m_target;
    sqlite3_backup* m_backup;
    const Options& m_options;
    Result m_result;
};

} // namespace

Result Copy(const QString& sourcePath, const QString& targetPath, const QString& password,
            const Options& options) {
    Result result;
    SqlConnection source;
    SqlConnection target;
    // The records are counted under the last step's lock; with every page the copy read still in
    // this connection's cache the count takes no reads of the file, even beyond the usual cache.
    const qint64 sourceKib = QFileInfo(sourcePath).size() / 1024 + SqlConnection::kPageCacheKib;
    if (!source.Open(sourcePath, password) ||
        !source.ExecuteNative(QString("PRAGMA cache_size = -%1;").arg(sourceKib))) {
        result.error = source.LastError();
        return result;
    }
    // The copy is a new file that nothing else uses: no journal is needed while it is written.
    if (!target.Open(targetPath, password, SqlConnection::Mode::Create) ||
        !target.ExecuteNative("PRAGMA journal_mode = OFF;")) {
        result.error = target.LastError();
        return result;
    }
    BackupHandle backup(sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main"));
    if (!backup) {
        result.error = QString::fromUtf8(sqlite3_errmsg(target.Handle()));
        return result;
    }
    result = Copier(source, target.Handle(), backup.get(), options).Run();
    const int finished = sqlite3_backup_finish(backup.release());
    if (result.copied && finished != SQLITE_OK) {
        result.copied = false;
        result.error = QString::fromUtf8(sqlite3_errstr(finished));
    }
    return result;
}

} // namespace OnlineBackup
