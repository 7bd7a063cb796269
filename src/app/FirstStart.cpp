/*
 * Makes sure at start-up that the data folder exists and can take a written file, then runs the
 * first-start dialog when there is neither a database nor a chosen server. A folder made here and
 * left empty is removed again when the folder proves unusable or the dialog is cancelled.
 */
#include "app/FirstStart.h"

#include "app/FirstStartDlg.h"
#include "common/core/MessageService.h"
#include "common/core/NewFolders.h"
#include "common/core/ProgramInfo.h"
#include "db/server/ServerChoice.h"
#include "filesafety/DatabaseCreation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace FirstStart {

bool FolderTakesFiles(const QString& folder) {
    // The probe is a temporary file that is removed when `probe` goes out of scope; its open fails
    // when the folder does not exist or refuses new files.
    QTemporaryFile probe(folder + "/.lumestra-probe-XXXXXX");
    return QFileInfo(folder).isDir() && probe.open();
}

Outcome PrepareData(QWidget* owner) {
    const QString dataDir = ProgramInfo::DataDir();
    NewFolders made;
    if (!made.Make(dataDir) || !FolderTakesFiles(dataDir)) {
        made.RemoveEmpty();
        MessageService::Show(owner,
                             {"无法使用数据文件夹“" + QDir::toNativeSeparators(dataDir) +
                                  "”：不能创建这个文件夹或在其中写入文件。\r\n"
                                  "请检查它的权限，或用环境变量" +
                                  ProgramInfo::kDataDirVariable + "选择另一个文件夹。",
                              ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
        return Outcome::FolderUnusable;
    }
    // A desk that works on a server needs no database file of its own.
    if (DatabaseCreation::DatabaseThere(dataDir) || !ServerChoice::ConnectionText().isEmpty())
        return Outcome::Ready;
    CFirstStartDlg dialog(dataDir, owner);
    if (dialog.exec() == QDialog::Accepted)
        return Outcome::Ready;
    // Only folders that this call made and that are still empty are removed; a database folder
    // that was already there is kept.
    made.RemoveEmpty();
    return Outcome::Cancelled;
}

} // namespace FirstStart
