#include "maintenance/MirrorRefresh.h"

#include "common/MessageService.h"
#include "common/ProgramInfo.h"
#include "db/AccessDb.h"
#include "maintenance/CopyFileDlg.h"

#include <QFile>

namespace {

const QString kMirrorFileName = "资料同步.gmd";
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

int MirrorRefresh::OpenMainDatabase() {
    return m_db.Open(MainDatabasePath(), DatabasePassword());
}

int MirrorRefresh::GetMirrorPath(QString& path) {
    path.clear();
    if (OpenMainDatabase() != 1)
        return 0;
    // An engine error has been shown by the connection already; it counts as no stored folder.
    QString folder;
    const bool found = m_db.OpenRecordset("SELECT * FROM 系统设置") == 1 && m_db.GetRecordCount() > 0 &&
                       m_db.GetFieldText("同步数据库path", folder) == 1;
    m_db.CloseRecordset();
    if (!found)
        return 0;
    path = folder + kMirrorFileName;
    return 1;
}

int MirrorRefresh::RefreshMirror() {
    const QString mainPath = MainDatabasePath();
    QString mirrorPath;
    GetMirrorPath(mirrorPath);
    if (MirrorOutOfDate(mainPath, mirrorPath))
        CopyToMirror(mainPath, mirrorPath);
    GetMirrorPath(mirrorPath);
    m_db.Close();
    m_db.SetMirrorPath(mirrorPath);
    return OpenMainDatabase();
}

// Only the lengths are compared: files of equal length are taken to be in step.
bool MirrorRefresh::MirrorOutOfDate(const QString& mainPath, const QString& mirrorPath) {
    const qint64 mainLength = ReadableLength(mainPath);
    const qint64 mirrorLength = ReadableLength(mirrorPath);
    return mainLength < 0 || mirrorLength < 0 || mainLength != mirrorLength;
}

void MirrorRefresh::CopyToMirror(const QString& mainPath, const QString& mirrorPath) {
    // No stored folder gives an empty name, and no file can be created under it.
    QFile mirror(mirrorPath);
    if (mirrorPath.isEmpty() || !mirror.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Inform(kCreateFailed);
        return;
    }
    QFile main(mainPath);
    if (!main.open(QIODevice::ReadOnly)) {
        mirror.close();
        Inform("读源数据库失败！");
        return;
    }
    const bool copied = CopyFileWithProgress("正在创建同步数据库...", main, mirror, m_owner);
    mirror.close();
    main.close();
    if (!copied) {
        // A half-written mirror would open as a damaged database; without it the final open
        // reports the missing mirror instead.
        QFile::remove(mirrorPath);
        Inform(kCreateFailed);
    }
}

void MirrorRefresh::Inform(const QString& text) {
    MessageService::Inform(m_owner, text, ProgramInfo::ProgramName());
}
