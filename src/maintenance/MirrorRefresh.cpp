#include "maintenance/MirrorRefresh.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/DatabaseIdentity.h"
#include "db/core/SettingsTables.h"
#include "maintenance/CopyFileDlg.h"
#include "filesafety/Leftovers.h"
#include "filesafety/MirrorMove.h"

#include <QFile>

namespace {

const QString kCreateFailed = "创建同步数据库失败！";

// Length of a file that can be opened for reading; -1 when it cannot.
qint64 ReadableLength(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

} // namespace

MirrorRefresh::MirrorRefresh(CAccessDb& db, QWidget* owner) : m_db(db), m_owner(owner) {}

bool MirrorRefresh::OpenMainDatabase() {
    return m_db.Open(CurrentDataSource()) == 1;
}

bool MirrorRefresh::GetMirrorPath(QString& path) {
    path.clear();
    return OpenMainDatabase() && ReadMirrorPath(path);
}

bool MirrorRefresh::ReadMirrorPath(QString& path) {
    path.clear();
    // An engine error has been shown by the connection already; it counts as no stored folder.
    QString folder;
    const bool found = m_db.OpenRecordset(SystemSettingsTable::SelectAll()) == 1 &&
                       m_db.GetRecordCount() > 0 &&
                       m_db.GetFieldText(SystemSettingsTable::kMirrorFolderColumn, folder) == 1;
    m_db.CloseRecordset();
    if (!found)
        return false;
    path = folder + DataFiles::kMirrorFileName;
    return true;
}

bool MirrorRefresh::RefreshMirror() {
    // The mirror belongs to the file of a single desk; a server keeps the data itself.
    if (CurrentDataSource().IsServer())
        return EnsureConnection(m_db);
    const QString mainPath = MainDatabasePath();
    // The mirror is what the refresh judges, so it is let go first. The customer database gives
    // the stored folder on the connection already open (start-up has just opened it): the
    // refresh opens the database only when it is closed. Copying the file changes no setting, so
    // the folder read once holds after a copy.
    m_db.AttachMirror({});
    QString mirrorPath;
    if (m_db.DbOpen() || OpenMainDatabase())
        ReadMirrorPath(mirrorPath);
    DatabaseIdentity::Claim(mainPath, DatabasePassword());
    if (DatabaseIdentity::BelongsToAnother(mirrorPath, mainPath, DatabasePassword())) {
        // This database is a copy of another's data folder and names that one's mirror.
        ReportForeignMirror(mirrorPath);
        return OpenWithMirror({});
    }
    ClearLeftovers(mainPath, mirrorPath);
    if (MirrorOutOfDate(mainPath, mirrorPath)) {
        if (!mirrorPath.isEmpty() && !DatabaseCheck::PassesQuickCheck(mainPath, DatabasePassword())) {
            // The mirror may hold the last good copy: it is neither replaced nor written to.
            ReportDamagedDatabase(mirrorPath);
            return OpenWithMirror({});
        }
        CopyToMirror(mainPath, mirrorPath);
    }
    return OpenWithMirror(mirrorPath);
}

bool MirrorRefresh::MirrorOutOfDate(const QString& mainPath, const QString& mirrorPath) const {
    const qint64 mainLength = ReadableLength(mainPath);
    const qint64 mirrorLength = ReadableLength(mirrorPath);
    if (mainLength < 0 || mirrorLength < 0 || mainLength != mirrorLength)
        return true;
    // Equal lengths say nothing about a mirror that missed writes or holds other data, or that was
    // made before the database had its identity.
    return m_db.MirrorInStep() != mirrorPath ||
           !DatabaseCheck::IsProgramDatabase(mirrorPath, DatabasePassword()) ||
           !HoldsSameRows(mainPath, mirrorPath) ||
           DatabaseIdentity::Of(mirrorPath, DatabasePassword()) !=
               DatabaseIdentity::Of(mainPath, DatabasePassword());
}

bool MirrorRefresh::HoldsSameRows(const QString& mainPath, const QString& mirrorPath) {
    const QList<qint64> main = DatabaseCheck::TableSummary(mainPath, DatabasePassword());
    return !main.isEmpty() && main == DatabaseCheck::TableSummary(mirrorPath, DatabasePassword());
}

// A run killed halfway through a copy or a mirror move leaves files this run does not use: full
// copies of the data under temporary names, the file a move no longer needs, idle journals. The
// customer database is open here (a journal it needed has been played back) and the mirror is not
// (its journal, if it holds a transaction, stays until the mirror is replaced).
void MirrorRefresh::ClearLeftovers(const QString& mainPath, const QString& mirrorPath) {
    MirrorMove::Settle(mainPath, mirrorPath);
    for (const QString& path : {mainPath, mirrorPath}) {
        if (path.isEmpty())
            continue;
        Leftovers::RemoveCopiesOf(path);
        Leftovers::RemoveInactiveJournal(path);
    }
}

void MirrorRefresh::CopyToMirror(const QString& mainPath, const QString& mirrorPath) {
    switch (ReplaceFileWithProgress("正在创建同步数据库...", mainPath, mirrorPath, m_owner)) {
    case FileCopyResult::Copied:
        // Counted in step only once the copy, opened as the engine opens it, holds the same rows.
        if (HoldsSameRows(mainPath, mirrorPath))
            m_db.SetMirrorInStep(mirrorPath);
        else
            Inform(kCreateFailed);
        break;
    case FileCopyResult::SourceUnreadable:
        Inform("读源数据库失败！");
        break;
    case FileCopyResult::TargetUncreatable:
    case FileCopyResult::CopyFailed:
        // The mirror file stays as it was; it still does not count as in step.
        Inform(kCreateFailed);
        break;
    }
}

void MirrorRefresh::ReportDamagedDatabase(const QString& mirrorPath) {
    QString text = "数据库已损坏，同步数据库没有被它覆盖。";
    if (DatabaseCheck::IsProgramDatabase(mirrorPath, DatabasePassword()))
        text += "\r\n同步数据库“" + mirrorPath +
                "”保存着最后一份完好的数据，可以用“从备份还原”选择它来恢复数据库。";
    MessageService::Show(m_owner,
                         {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
}

// Said once for each such mirror: every later refresh finds it again until another folder is
// chosen.
void MirrorRefresh::ReportForeignMirror(const QString& mirrorPath) {
    if (m_db.ForeignMirror() == mirrorPath)
        return;
    m_db.SetForeignMirror(mirrorPath);
    MessageService::Show(
        m_owner, {"同步数据库属于另一个数据库，没有被覆盖。\r\n同步数据库“" + mirrorPath +
                      "”不是本数据库的同步数据库；请在“系统参数设置”中为本数据库选择同步数据库的文件夹。",
                  ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
}

// The end of every refresh: the connection open with the mirror it is to hold.
bool MirrorRefresh::OpenWithMirror(const QString& mirrorPath) {
    if (m_db.DbOpen())
        return m_db.AttachMirror(mirrorPath);
    m_db.SetMirrorPath(mirrorPath);
    return OpenMainDatabase();
}

void MirrorRefresh::Inform(const QString& text) {
    MessageService::Inform(m_owner, text, ProgramInfo::ProgramName());
}
