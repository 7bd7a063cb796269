#include "maintenance/BackupRestore.h"

#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/DatabaseIdentity.h"
#include "autobackup/AutoBackupSettings.h"
#include "maintenance/CopyFileDlg.h"
#include "filesafety/Leftovers.h"
#include "maintenance/MirrorRefresh.h"
#include "maintenance/RestoreTexts.h"
#include "filesafety/ServerData.h"
#include "filesafety/WriteProblem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kNotABackup = "所选文件不是有效的数据库备份，数据库未被改动！";
const QString kRestoreFailed = "还原数据库时发生错误！数据库未被改动。";
const QString kBackupFailed = "创建备份文件时发生错误！可能是文件名或路径不正确。";
const QString kBackupUnopenable = "打开备份文件时发生错误！可能是文件名或路径不正确。";
const QString kDatabaseReadOnly = "还原数据库错误！数据库为只读状态。";
const QString kBackupBesideTheData =
    "不能备份到数据库或同步数据库本身，也不能备份到数据库所在的文件夹，请选择其他位置。";

using MessageService::WithReason;

QString CanonicalFolder(const QString& path) {
    return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
}

// A backup written over the database or the mirror would take the place of a file the connection
// has open, and every later write would miss it; in the database's folder it would sit among the
// database's own files and its temporary copies.
bool IsAmongTheData(const QString& target, const QString& mirror) {
    const QString database = MainDatabasePath();
    const QString dataFolder = CanonicalFolder(database);
    const QString targetFolder = CanonicalFolder(target);
    const bool inDataFolder =
        !dataFolder.isEmpty() && (targetFolder == dataFolder || targetFolder.startsWith(dataFolder + "/"));
    return inDataFolder || SameFile(target, database) || (!mirror.isEmpty() && SameFile(target, mirror));
}

// Only a regular file is opened: a FIFO would keep the open waiting for a writer.
bool CanRead(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

// The rename of a restore needs only the folder; a database file marked read-only is kept too.
bool DatabaseReadOnly() {
    const QString database = MainDatabasePath();
    return IsReadOnly(QFileInfo(database).absolutePath()) ||
           (QFileInfo::exists(database) && IsReadOnly(database));
}

// Makes `keptPath` name the same file as `path` (a hard link, else a copy), replacing an older
// file of that name only once the new one is complete. A missing `path` keeps nothing.
bool KeepFile(const QString& path, const QString& keptPath) {
    if (!QFileInfo::exists(path))
        return true;
    const QString staging = keptPath + ".new";
    QFile::remove(staging);
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(staging);
    if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(path, staging))
        return false;
    if (std::rename(to.constData(), QFile::encodeName(keptPath).constData()) == 0)
        return true;
    QFile::remove(staging);
    return false;
}

} // namespace

const QString BackupRestore::kFilter = "数据库备份文件(*.gmd)";
const QString BackupRestore::kReplacedFileName = "还原前数据库.gmd";

BackupRestore::BackupRestore(CAccessDb& db, QWidget* owner, std::function<void()> reload)
    : m_db(db), m_owner(owner), m_reload(std::move(reload)) {}

// The backup is written into a temporary file beside its target and renamed into place only when
// it is whole, so a failure never harms an earlier backup of that name. The connection stays open:
// between statements the database file holds every committed change.
void BackupRestore::OnBackup() {
    const QString chosen = FileChoice::SaveFileName(m_owner, kFilter);
    if (chosen.isEmpty())
        return;
    const QString target = WithBackupEnding(chosen);
    if (IsAmongTheData(target, m_db.MirrorPath())) {
        Inform(kBackupBesideTheData);
        return;
    }
    // Copies that a killed run left in the folder are full copies of the data.
    Leftovers::RemoveBackupCopies(QFileInfo(target).absolutePath());
    if (m_db.ServerMode())
        return BackUpServer(target);
    switch (ReplaceFileWithProgress("正在备份数据库...", MainDatabasePath(), target, m_owner)) {
    case FileCopyResult::Copied:
        Inform("成功备份数据库！");
        break;
    case FileCopyResult::SourceUnreadable:
        Inform("打开源数据库错误！");
        break;
    case FileCopyResult::TargetUncreatable:
    case FileCopyResult::CopyFailed: {
        const WriteProblem problem =
            FindWriteProblem(QFileInfo(target).absolutePath(), QFileInfo(MainDatabasePath()).size());
        Inform(WithReason(kBackupFailed, Describe(problem)));
        break;
    }
    }
}

// The backup is copied into a temporary file in the database's folder and checked there; only a
// good copy is renamed over the database, in one step, after the database it replaces has been
// kept beside it. Any failure leaves the database and the mirror as they were.
void BackupRestore::OnRestore() {
    if (m_db.ServerMode())
        return RestoreServer();
    MirrorRefresh mirror(m_db, m_owner);
    QString oldMirror;
    mirror.GetMirrorPath(oldMirror);
    // The mirror of the database a copied data folder came from is not this database's to remove.
    if (DatabaseIdentity::BelongsToAnother(oldMirror, MainDatabasePath(), DatabasePassword()))
        oldMirror.clear();
    m_db.Close();
    // The automatic backups are the ones a restore most often needs.
    const QString chosen =
        FileChoice::OpenFileName(m_owner, kFilter, AutoBackupSettings::Load().FirstFolder());
    if (chosen.isEmpty()) {
        mirror.OpenMainDatabase();
        return;
    }
    const QString backup = WithBackupEnding(chosen);
    // The backup is looked at first, then the database it would replace.
    const QString refusal = !CanRead(backup)     ? kBackupUnopenable
                            : DatabaseReadOnly() ? kDatabaseReadOnly
                                                 : QString();
    if (!refusal.isEmpty() ||
        !ConfirmReplace(backup, RestoreTexts::Place::File,
                        DatabaseCheck::RecordCount(MainDatabasePath(), DatabasePassword()))) {
        if (!refusal.isEmpty())
            Inform(refusal);
        mirror.OpenMainDatabase();
        return;
    }
    BeforeReplace();
    m_refusal = kRestoreFailed;
    const FileCopyResult result =
        ReplaceFileWithProgress("正在还原数据库...", backup, MainDatabasePath(), m_owner,
                                [this](const QString& copy) { return AcceptRestoredCopy(copy); });
    if (result != FileCopyResult::Copied) {
        if (result == FileCopyResult::SourceUnreadable)
            Inform(kBackupUnopenable);
        else if (result == FileCopyResult::TargetUncreatable)
            Inform(kDatabaseReadOnly);
        else
            Inform(m_refusal);
        mirror.OpenMainDatabase();
        return;
    }
    Inform(RestoreTexts::Done(QFileInfo::exists(KeptPath()) ? KeptPath() : QString()));
    m_db.SetMirrorPath({});
    if (!oldMirror.isEmpty())
        QFile::remove(oldMirror);
    m_reload();
}

// Other desks go on working meanwhile: the file holds the server's data as of one moment.
void BackupRestore::BackUpServer(const QString& target) {
    if (EnsureConnection(m_db) != 1)
        return;
    const DataTransfer::Outcome outcome = ServerData::Export(
        target, [this](const QString& path) { return m_db.WriteDataFile(path, DatabasePassword()); });
    Inform(outcome.done ? QString("成功备份数据库！") : WithReason(kBackupFailed, outcome.error));
}

// The server's rows are all replaced in one transaction, so a failure leaves them as they were.
// Other desks would go on showing and saving the rows replaced: none may be connected.
bool BackupRestore::BeforeReplace() const {
    if (beforeReplace)
        beforeReplace();
    return true;
}

void BackupRestore::RestoreServer() {
    if (EnsureConnection(m_db) != 1 || !AloneOnServer())
        return;
    const QString chosen =
        FileChoice::OpenFileName(m_owner, kFilter, AutoBackupSettings::Load().FirstFolder());
    if (chosen.isEmpty())
        return;
    const QString path = WithBackupEnding(chosen);
    if (!DatabaseCheck::IsProgramDatabase(path, DatabasePassword())) {
        Inform(QFileInfo(path).isFile() ? kNotABackup : kBackupUnopenable);
        return;
    }
    // The server's data as they are go into a file first, so that a restore can be undone as on
    // a single desk; the file takes the kept file's place only once the restore is done.
    const QString staging = KeptPath() + ".new";
    QDir().mkpath(QFileInfo(staging).absolutePath());
    const DataTransfer::Outcome current = ServerData::Export(
        staging, [this](const QString& file) { return m_db.WriteDataFile(file, DatabasePassword()); });
    if (!current.done) {
        Inform(WithReason(kRestoreFailed, current.error));
        return;
    }
    const DataTransfer::Outcome outcome =
        ConfirmReplace(path, RestoreTexts::Place::Server, current.records) && AloneOnServer() && BeforeReplace()
            ? m_db.ReplaceData(path, DatabasePassword())
            : DataTransfer::Outcome{};
    if (!outcome.done) {
        QFile::remove(staging);
        if (!outcome.error.isEmpty())
            Inform(WithReason(kRestoreFailed, outcome.error));
        return;
    }
    const bool kept =
        std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(KeptPath()).constData()) == 0;
    if (!kept)
        QFile::remove(staging);
    Inform(RestoreTexts::Done(kept ? KeptPath() : QString()));
    m_reload();
}

bool BackupRestore::AloneOnServer() {
    const int others = m_db.OtherDesks();
    if (others == 0)
        return true;
    Inform(others < 0 ? "无法确定其他电脑是否正在使用数据库，不能还原！"
                      : "其他电脑正在使用数据库，不能还原！请先关闭其他电脑上的程序。");
    return false;
}

// One question before the data are replaced, naming what replaces what. A file that is no
// database of the program is refused without it.
bool BackupRestore::ConfirmReplace(const QString& backup, RestoreTexts::Place place, qint64 currentRecords) {
    const qint64 records = DatabaseCheck::IsProgramDatabase(backup, DatabasePassword())
                               ? DatabaseCheck::RecordCount(backup, DatabasePassword())
                               : -1;
    if (records < 0) {
        Inform(kNotABackup);
        return false;
    }
    return MessageService::Confirm(
        m_owner, RestoreTexts::Question(place, QFileInfo(backup).lastModified(), records, currentRecords),
        "确认还原");
}

QString BackupRestore::KeptPath() {
    return QFileInfo(MainDatabasePath()).absolutePath() + "/" + kReplacedFileName;
}

bool BackupRestore::AcceptRestoredCopy(const QString& copyPath) {
    if (!DatabaseCheck::IsProgramDatabase(copyPath, DatabasePassword())) {
        m_refusal = kNotABackup;
        return false;
    }
    return KeepFile(MainDatabasePath(), KeptPath());
}

void BackupRestore::Inform(const QString& text) const {
    MessageService::Inform(m_owner, text, ProgramInfo::ProgramName());
}

// Compares the last four characters one by one, as the rule was first written; upper-case ".GMD"
// is not among the kept endings.
QString WithBackupEnding(const QString& path) {
    const QStringView end = QStringView(path).right(4);
    const bool kept = end.size() == 4 && end[0] == u'.' && (end[1] == u'g' || end[1] == u'M') &&
                      (end[2] == u'm' || end[2] == u'B') && (end[3] == u'd' || end[3] == u'B');
    return kept ? path : path + ".gmd";
}
