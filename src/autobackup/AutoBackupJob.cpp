/*
 * Writes one checked backup of the database into each configured folder and reports, per folder,
 * the file written or the reason there is none. For each folder in turn, BackUpInto makes sure the
 * folder exists, takes its lock, clears old leftovers and has WriteCheckedCopy produce the file.
 * That copy comes from the database file or, when a server is set, from a connection of the job's
 * own; it is checked, then renamed. The folder is pruned only after a good write, so a failed one
 * never costs an older backup.
 */
#include "autobackup/AutoBackupJob.h"

#include "db/DataSourceOpen.h"
#include "db/DataTransfer.h"
#include "db/file/DatabaseCheck.h"
#include "db/core/DbConnection.h"
#include "db/file/OnlineBackup.h"
#include "autobackup/AutoBackupFiles.h"
#include "autobackup/AutoBackupSettings.h"
#include "filesafety/FileReplace.h"
#include "filesafety/WriteProblem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the owner's execute bit so that it can be entered.
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;
// A lock older than this belongs to a copy that died on another computer sharing the folder.
constexpr int kStaleLockMs = 60 * 60 * 1000;

bool EnsureFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    // An existing folder is used as it is; a missing one is created only when it is the default
    // folder, compared after cleaning both paths, and then limited to its owner.
    if (QDir::cleanPath(folder) != QDir::cleanPath(DefaultBackupFolder()) || !QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, kOwnerFolder);
}

} // namespace

// Why nothing could be written into the folder. A backup takes about as much room as the database.
QString AutoBackupJob::WriteFailure(const QString& folder) const {
    switch (FindWriteProblem(folder, QFileInfo(m_databasePath).size())) {
    case WriteProblem::FolderMissing:
        return "备份文件夹不存在：" + folder;
    case WriteProblem::DiskFull:
        return "备份文件夹所在的磁盘已满：" + folder;
    case WriteProblem::NoPermission:
    // A permission problem and an unknown one get the same general reason.
    case WriteProblem::Unknown:
        break;
    }
    return "备份文件夹不能写入：" + folder;
}

bool AutoBackupOutcome::AnyGood() const {
    // An outcome with no folders has nothing good.
    return std::any_of(folders.begin(), folders.end(), [](const FolderBackup& f) { return f.Good(); });
}

QString AutoBackupOutcome::Failure() const {
    QStringList reasons;
    for (const FolderBackup& folder : folders)
        if (!folder.Good())
            reasons.append(folder.failure);
    return reasons.join('\n');
}

AutoBackupJob::AutoBackupJob(QString databasePath, QString password, QStringList folders, QDateTime taken)
    : m_databasePath(std::move(databasePath)), m_password(std::move(password)), m_folders(std::move(folders)),
      m_taken(std::move(taken)) {}

AutoBackupOutcome AutoBackupJob::Run() const {
    AutoBackupOutcome outcome{m_taken, {}};
    for (const QString& folder : m_folders)
        outcome.folders.append(BackUpInto(folder));
    return outcome;
}

FolderBackup AutoBackupJob::BackUpInto(const QString& folder) const {
    FolderBackup result{folder, {}, {}};
    if (!EnsureFolder(folder)) {
        result.failure = WriteFailure(folder);
        return result;
    }
    QLockFile lock(folder + "/.自动备份.lock");
    // A lock left for over an hour counts as stale and may be taken over. tryLock(0) does not
    // wait: a busy folder is skipped at once.
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(0)) {
        // Only a lock held by someone else gets its own reason; any other lock error is reported
        // as a write problem.
        result.failure = lock.error() == QLockFile::LockFailedError
                             ? "另一个程序正在向此文件夹备份：" + folder
                             : WriteFailure(folder);
        return result;
    }
    // Leftovers are removed only while holding the lock, so no other writer's file in progress is
    // removed.
    AutoBackupFiles::RemoveLeftovers(folder);
    const QString target = folder + "/" + AutoBackupFiles::FileName(m_taken, step);
    result.failure = WriteCheckedCopy(folder, target);
    // Pruning follows a good write only.
    if (result.Good()) {
        result.file = target;
        AutoBackupFiles::Prune(folder);
    }
    return result;
}

// A server's data is read on a connection of the job's own, as of one moment.
OnlineBackup::Result AutoBackupJob::Copy(const QString& copyPath) const {
    if (server.isEmpty())
        return OnlineBackup::Copy(m_databasePath, copyPath, m_password, copyOptions);
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource({{}, {}, server}, &error);
    // A connection that did not open reports -1 records along with its error.
    if (!connection)
        return {false, -1, error};
    const DataTransfer::Outcome outcome = DataTransfer::WriteFile(*connection, copyPath, m_password);
    return {outcome.done, outcome.records, outcome.error};
}

// The copy is written under a temporary name and renamed only once it passed the check, so the
// folder never holds a dated backup that was not checked, and a failure leaves nothing behind.
QString AutoBackupJob::WriteCheckedCopy(const QString& folder, const QString& target) const {
    QTemporaryFile temp(AutoBackupFiles::TemporaryPattern(folder));
    // The file is opened only so that it exists under a unique name with owner-only rights before
    // any data goes in. It is closed again because the copy writes to it by path.
    if (!temp.open() || !temp.setPermissions(kOwnerOnly))
        return WriteFailure(folder);
    temp.close();
    const OnlineBackup::Result copy = Copy(temp.fileName());
    if (!copy.copied)
        return copy.diskFull ? "备份文件夹所在的磁盘已满：" + folder
                             : "备份失败（" + copy.error + "）：" + folder;
    if (beforeCheck)
        beforeCheck(temp.fileName());
    // The record count must equal the one the copy reported, so a copy that lost records fails
    // even when it passes the quick check.
    if (!DatabaseCheck::PassesQuickCheck(temp.fileName(), m_password) ||
        DatabaseCheck::RecordCount(temp.fileName(), m_password) != copy.records)
        return "备份检查未通过，已删除：" + folder;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return WriteFailure(folder);
    // After the rename, the temporary object must not try to remove the file under its old name.
    temp.setAutoRemove(false);
    SyncFolder(folder);
    return {};
}
