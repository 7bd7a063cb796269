// The real main window, started as the program starts it (without the login), doing one kind of
// write over and over until it is killed. Every write is noted in a log before it starts ("try")
// and once the program reported it done ("ok"); each line reaches the disk before the program goes
// on, so the log tells what a studio was told was saved. "start" only starts and ends cleanly, as
// the next start after a kill does.
//
// Usage: crash_driver ACTION LOG [FOLDER...]; the data folder comes from LUMESTRA_DATA_DIR.
//   start                       start and end cleanly
//   save | insert | delete      edits in the record editor, "插入记录", deletes from the list
//   backup FOLDER               backups into FOLDER
//   restore A B                 restores of the backups A and B by turns
//   autobackup FOLDER           automatic backups into FOLDER
//   move A B                    mirror moved into the folders A and B by turns

#include "app/MainDlg.h"
#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "autobackup/AutoBackupJob.h"
#include "filesafety/MirrorMarker.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "settings/SettingsDlg.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Lines that are on the disk when Note returns.
class AckLog {
  public:
    explicit AckLog(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600)) {}
    ~AckLog() { ::close(m_fd); }
    void Note(const QString& line) const {
        const QByteArray bytes = (line + '\n').toUtf8();
        if (::write(m_fd, bytes.constData(), bytes.size()) != bytes.size() || ::fdatasync(m_fd) != 0)
            ::_exit(3);
    }

  private:
    int m_fd;
};

class Driver {
  public:
    Driver(const AckLog& log, QStringList folders) : m_log(log), m_folders(std::move(folders)) {}

    bool Start() {
        m_window.Database().SetMirrorInStep(MirrorMarker::Take(MainDatabasePath()));
        return ShowAfterLogin(m_window);
    }
    void EndCleanly() { MirrorMarker::WriteAtCleanEnd(m_window.Database(), MainDatabasePath()); }

    void Run(const QString& action) {
        m_log.Note("ready");
        for (int n = 1;; ++n) {
            m_messages.messages.clear();
            if (action == "save")
                Save(n);
            else if (action == "insert")
                Insert(n);
            else if (action == "delete")
                Delete(n);
            else if (action == "backup")
                Backup(n);
            else if (action == "restore")
                Restore(n);
            else if (action == "autobackup")
                AutoBackup(n);
            else if (action == "move")
                Move(n);
        }
    }

  private:
    QString ListedId(int row) const { return m_window.List()->GetItemText(row, CustomerTable::COL_ID); }
    bool Quiet() const { return m_messages.messages.isEmpty(); }
    bool Said(const QString& text) const { return m_messages.Texts() == QStringList{text}; }
    // The last message begins with `text` (a restore asks first and then names the kept data).
    bool EndedWith(const QString& text) const {
        const QStringList texts = m_messages.Texts();
        return !texts.isEmpty() && texts.last().startsWith(text);
    }
    void Acknowledge(bool done, const QString& what) const { m_log.Note((done ? "ok " : "failed ") + what); }

    // A new address typed into the editor for one of the listed records; leaving the field saves it.
    void Save(int n) {
        const int row = n % std::max(1, m_window.List()->GetItemCount());
        m_window.List()->SelectOnly(row);
        m_window.RefreshPanelsFromSelection();
        auto* allow = m_window.RecordPanel()->findChild<QCheckBox*>("m_checkAllowEdit");
        if (!allow->isChecked())
            allow->click();
        auto* address = m_window.RecordPanel()->findChild<QLineEdit*>("m_editAddress");
        const QString what = "save " + ListedId(row) + " 址" + QString::number(n);
        m_log.Note("try " + what);
        address->setFocus();
        address->selectAll();
        Type(address, "址" + QString::number(n));
        m_window.List()->setFocus();
        QApplication::processEvents();
        Acknowledge(Quiet(), what);
    }
    void Insert(int) {
        m_log.Note("try insert");
        m_window.OnCommand(CMainDlg::ID_INSERT);
        Acknowledge(Quiet(), "insert " + ListedId(0));
    }
    void Delete(int) {
        if (m_window.List()->GetItemCount() == 0)
            m_window.FillList();
        m_window.List()->SelectOnly(0);
        const QString what = "delete " + ListedId(0);
        m_log.Note("try " + what);
        m_messages.replies = {MessageReply::Ok};
        m_window.OnCommand(CMainDlg::ID_DELETE);
        Acknowledge(m_messages.messages.size() == 1, what);
    }
    void Backup(int n) {
        const QString target = m_folders.value(0) + "/备份" + QString::number(n % 5) + ".gmd";
        m_log.Note("try backup " + target);
        FileChoiceScript files({target});
        m_window.OnCommand(CMainDlg::ID_BACKUP);
        Acknowledge(Said("成功备份数据库！"), "backup " + target);
    }
    void Restore(int n) {
        const QString source = m_folders.value(n % 2);
        m_log.Note("try restore " + source);
        FileChoiceScript files({source});
        m_window.OnCommand(CMainDlg::ID_RESTORE);
        Acknowledge(EndedWith("成功还原数据库！"), "restore " + source);
    }
    void AutoBackup(int n) {
        const QDateTime taken = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(n);
        m_log.Note("try autobackup");
        const AutoBackupOutcome outcome =
            AutoBackupJob(MainDatabasePath(), DatabasePassword(), {m_folders.value(0)}, taken).Run();
        Acknowledge(outcome.AnyGood(), "autobackup " + outcome.folders.value(0).file);
    }
    void Move(int n) {
        const QString folder = m_folders.value(n % 2);
        m_log.Note("try move " + folder);
        WhenModal<CSettingsDlg>([folder](CSettingsDlg* dialog) {
            if (!QTest::qWaitFor([dialog] { return dialog->m_pagesPlaced == 1; }, 5000))
                ::_exit(4);
            dialog->Page(3)->findChild<QLineEdit*>("m_editFolder")->setText(folder);
            QTest::mouseClick(dialog->Page(3)->findChild<QPushButton*>("m_buttonSave"), Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_window.OnCommand(CMainDlg::ID_SETTINGS_SYSTEM);
        Acknowledge(Said("已经成功保存设置！"), "move " + folder);
    }

    const AckLog& m_log;
    const QStringList m_folders;
    MessageRecorder m_messages;
    CMainDlg m_window;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TakeDatabasePassword();
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const AckLog log(args[1]);
    Driver driver(log, args.mid(2));
    if (!driver.Start())
        return 1;
    if (args[0] == "start") {
        driver.EndCleanly();
        return 0;
    }
    driver.Run(args[0]);
}
