#include "app/MainDlg.h"
#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "autobackup/AutoBackup.h"
#include "autobackup/AutoBackupFiles.h"
#include "db/file/DatabaseCheck.h"
#include "maintenance/BackupStatusLine.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window after the login, with its mirror; the file menu's commands are chosen from it.
class BackupCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.AddRecord(db.DbPath(), {"新郎姓名"}, {"甲"});
        ASSERT_TRUE(ShowAfterLogin(window));
    }
    void Choose(int command, const QString& path) {
        FileChoiceScript files({path});
        window.OnCommand(command);
        EXPECT_EQ(files.requests.size(), 1);
    }
    QStringList ListedGrooms() const {
        QStringList grooms;
        for (int row = 0; row < window.List()->GetItemCount(); ++row)
            grooms.append(window.List()->GetItemText(row, 0));
        return grooms;
    }
    QStringList Grooms(const QString& path) const {
        return db.Column(path, "SELECT * FROM 列表 ORDER BY 编号", "新郎姓名");
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
    QTemporaryDir backups;
};

// Back up, insert a record from the menu, restore: the list, the database and the mirror show
// the backed-up records again.
TEST_F(BackupCommandTest, BackUpChangeAndRestore) {
    Choose(CMainDlg::ID_BACKUP, backups.filePath("今天"));
    window.OnCommand(CMainDlg::ID_INSERT);
    ASSERT_EQ(window.List()->GetItemCount(), 2);
    ASSERT_EQ(Grooms(db.MirrorPath()).size(), 2);

    Choose(CMainDlg::ID_RESTORE, backups.filePath("今天.gmd"));

    ASSERT_EQ(messages.Texts().size(), 3);
    EXPECT_EQ(messages.Texts()[0], "成功备份数据库！");
    EXPECT_EQ(messages.messages[1].caption, "确认还原");
    EXPECT_TRUE(messages.Texts()[2].startsWith("成功还原数据库！\r\n还原前的数据保存在"));
    EXPECT_EQ(ListedGrooms(), QStringList{"甲"});
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"甲"});
    EXPECT_EQ(window.Database().MirrorPath(), db.MirrorPath());
    EXPECT_EQ(window.Database().DbOpen(), 1);
}

// Before the data are replaced, and only once the user agreed, a checked restore point "还原前"
// keeps them among the automatic backups.
TEST_F(BackupCommandTest, ARestoreTakesARestorePointOfTheDataItReplaces) {
    Choose(CMainDlg::ID_BACKUP, backups.filePath("今天"));
    window.OnCommand(CMainDlg::ID_INSERT);
    const QStringList pattern = {"*_还原前.gmd"};

    messages.replies = {MessageReply::Cancel};
    Choose(CMainDlg::ID_RESTORE, backups.filePath("今天.gmd"));
    EXPECT_TRUE(QDir(DefaultBackupFolder()).entryList(pattern, QDir::Files).isEmpty());

    Choose(CMainDlg::ID_RESTORE, backups.filePath("今天.gmd"));
    const QStringList points = QDir(DefaultBackupFolder()).entryList(pattern, QDir::Files);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(DatabaseCheck::RecordCount(DefaultBackupFolder() + "/" + points[0], DatabasePassword()), 2);
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
}

// The record on show is not in the restored data: the editor is emptied instead of showing it.
TEST_F(BackupCommandTest, ARestoreLeavesNoReplacedRecordInTheEditor) {
    Choose(CMainDlg::ID_BACKUP, backups.filePath("今天"));
    window.OnCommand(CMainDlg::ID_INSERT);
    auto* id = window.RecordPanel()->findChild<QLineEdit*>("m_editRecordId");
    ASSERT_EQ(id->text(), "2");

    Choose(CMainDlg::ID_RESTORE, backups.filePath("今天.gmd"));

    ASSERT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
    EXPECT_EQ(window.List()->GetSelectedCount(), 0);
    EXPECT_EQ(id->text(), "");
    EXPECT_EQ(window.RecordPanel()->RecordOnShow(), "");
    EXPECT_FALSE(window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName")->isEnabled());
}

// A file that is not a backup changes nothing, and the list keeps what it showed.
TEST_F(BackupCommandTest, AFileThatIsNotABackupChangesNothing) {
    const QString notes = backups.filePath("笔记.gmd");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    QFile main(db.DbPath());
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const QByteArray before = main.readAll();
    main.close();

    Choose(CMainDlg::ID_RESTORE, notes);

    EXPECT_EQ(messages.Texts(), QStringList{"所选文件不是有效的数据库备份，数据库未被改动！"});
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_EQ(main.readAll(), before);
    EXPECT_EQ(ListedGrooms(), QStringList{"甲"});
    EXPECT_EQ(window.Database().DbOpen(), 1);
}

// An automatic backup shows in the line beside the tab items; after a record was added, "从备份还原"
// opens its dialog in the backup folder and brings the backed-up records back.
TEST_F(BackupCommandTest, RestoresFromAnAutomaticBackup) {
    auto* backups = window.AutomaticBackups();
    ASSERT_NE(backups, nullptr);
    backups->Start();
    backups->WaitUntilIdle();
    const QList<QDateTime> taken = AutoBackupFiles::Backups(DefaultBackupFolder());
    ASSERT_EQ(taken.size(), 1);
    auto* line = window.findChild<CBackupStatusLine*>("m_backupStatus");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(window.Tabs()->cornerWidget(Qt::TopRightCorner), line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "最近一次有效备份: " + taken[0].toString("yyyy-MM-dd HH:mm"));
    EXPECT_FALSE(line->Alarm());
    window.OnCommand(CMainDlg::ID_INSERT);
    ASSERT_EQ(Grooms(db.DbPath()).size(), 2);

    FileChoiceScript files({DefaultBackupFolder() + "/" + AutoBackupFiles::FileName(taken[0])});
    window.OnCommand(CMainDlg::ID_RESTORE);

    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].directory, DefaultBackupFolder());
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[1].startsWith("成功还原数据库！"));
    EXPECT_EQ(ListedGrooms(), QStringList{"甲"});
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"甲"});
}

} // namespace
