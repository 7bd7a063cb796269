// The history and the trash as the main window offers them: a couple edited in the editor and
// another deleted are both put back, checked in the database and its mirror; a large delete takes
// a restore point first and is one step of the history.
#include "app/MainDlg.h"
#include "autobackup/AutoBackupFiles.h"
#include "autobackup/AutoBackupSettings.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseCheck.h"
#include "duplicates/MergeDlg.h"
#include "history/EntryTable.h"
#include "history/HistoryDlg.h"
#include "history/TrashDlg.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class MainDlgHistoryTest : public ::testing::Test {
  protected:
    void Start(int records) {
        for (int i = 1; i <= records; ++i)
            db.AddRecord(db.DbPath(), {"新郎姓名", "联系电话"},
                         {"郎" + QString::number(i), "0571-100" + QString::number(i)});
        ASSERT_TRUE(ShowAfterLogin(window));
        window.Database().History().SetAuthor("admin", "前台电脑");
    }
    // The texts of a column of a record, in the database and in its mirror.
    QStringList Stored(const QString& id, const QString& column) const {
        QStringList texts;
        for (const QString& path : {db.DbPath(), db.MirrorPath()})
            texts += db.Column(path, "SELECT * FROM 列表 WHERE 编号 = ?", column, {id});
        return texts;
    }
    void SelectRowOf(const QString& id) {
        const int row = window.List()->FindRow(id);
        ASSERT_GE(row, 0);
        window.List()->SelectOnly(row);
    }
    template <typename T> T* Editor(const char* name) {
        T* child = window.RecordPanel()->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // In the window the command opens, selects the first row of the list that `matches` and
    // clicks `button`, then closes the window.
    template <typename Window>
    void InWindow(const std::function<void()>& open, const std::function<bool(EntryTable*, int)>& matches,
                  const char* button) {
        bool done = false;
        WhenModal<Window>([&](Window* dialog) {
            EntryTable* table = dialog->Entries();
            for (int r = 0; r < table->rowCount(); ++r)
                if (matches(table, r)) {
                    table->selectRow(r);
                    QTest::mouseClick(dialog->template findChild<QPushButton*>(button), Qt::LeftButton);
                    done = true;
                    break;
                }
            dialog->reject();
        });
        open();
        EXPECT_TRUE(done) << button;
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgHistoryTest, AnEditAndADeleteArePutBackInBothFiles) {
    Start(3);
    // Edit the couple of record 2 in the editor, as a user does.
    SelectRowOf("2");
    window.RefreshPanelsFromSelection();
    QTest::mouseClick(Editor<QCheckBox>("m_checkAllowEdit"), Qt::LeftButton);
    auto* groom = Editor<QLineEdit>("m_editGroomName");
    groom->setFocus();
    groom->selectAll();
    Type(groom, "错名");
    window.List()->setFocus();
    ASSERT_EQ(Stored("2", "新郎姓名"), (QStringList{"错名", "错名"}));

    // "历史..." in the editor: put the field back.
    InWindow<CHistoryDlg>([&] { QTest::mouseClick(Editor<QPushButton>("m_buttonHistory"), Qt::LeftButton); },
                          [](EntryTable* t, int r) {
                              return t->item(r, 6)->text() == "错名" && t->item(r, 1)->text() == "admin";
                          },
                          "m_buttonPutBackField");
    EXPECT_EQ(Stored("2", "新郎姓名"), (QStringList{"郎2", "郎2"}));
    EXPECT_EQ(window.List()->GetItemText(window.List()->FindRow("2"), CustomerTable::COL_GROOM), "郎2");

    // Delete record 3 after the question; it comes back from the trash under its number.
    SelectRowOf("3");
    QTest::keyClick(window.List(), Qt::Key_Delete);
    ASSERT_TRUE(Stored("3", "新郎姓名").isEmpty());
    ASSERT_EQ(window.List()->FindRow("3"), -1);
    InWindow<CTrashDlg>([&] { window.OnCommand(CMainDlg::ID_TRASH); },
                        [](EntryTable* t, int r) { return t->item(r, 0)->text() == "3"; },
                        "m_buttonBringBack");
    EXPECT_EQ(Stored("3", "新郎姓名"), (QStringList{"郎3", "郎3"}));
    EXPECT_EQ(Stored("3", "联系电话"), (QStringList{"0571-1003", "0571-1003"}));
    EXPECT_EQ(window.List()->GetItemText(window.List()->FindRow("3"), CustomerTable::COL_GROOM), "郎3");
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_TRUE(db.Column(path, "SELECT * FROM 回收站", "编号").isEmpty());
    EXPECT_EQ(messages.Texts(), QStringList{"是否删除选定记录?"});
}

// A delete of more than ten records takes a checked restore point "删除前" first; any delete is
// one step of the history.
TEST_F(MainDlgHistoryTest, ALargeDeleteTakesARestorePointFirst) {
    Start(25);
    const struct {
        int records;
        bool restorePoint;
    } cases[] = {{10, false}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        QDir(DefaultBackupFolder()).removeRecursively();
        db.Exec(db.DbPath(), "DELETE FROM 修改历史");
        const qsizetype before = db.Column(db.DbPath(), "SELECT * FROM 列表", "编号").size();
        window.List()->clearSelection();
        for (int row = 0; row < c.records; ++row)
            window.List()->selectionModel()->select(window.List()->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        window.OnCommand(CMainDlg::ID_DELETE);

        const QList<QDateTime> points = AutoBackupFiles::Backups(DefaultBackupFolder());
        const QStringList files = QDir(DefaultBackupFolder()).entryList({"*_删除前.gmd"}, QDir::Files);
        ASSERT_EQ(files.size(), c.restorePoint ? 1 : 0);
        if (c.restorePoint) {
            EXPECT_EQ(DatabaseCheck::RecordCount(DefaultBackupFolder() + "/" + files[0], DatabasePassword()),
                      before);
        }
        EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表", "编号").size(), before - c.records);
        EXPECT_EQ(db.Column(db.DbPath(), "SELECT DISTINCT 步骤 FROM 修改历史", "步骤").size(), 1);
        EXPECT_EQ(db.Column(db.DbPath(), "SELECT DISTINCT 操作 FROM 修改历史", "操作"), QStringList{"删除"});
        EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 回收站", "编号").size(),
                  db.Column(db.DbPath(), "SELECT * FROM 回收站", "编号").size());
    }
}

// "合并..." on two selected rows: a restore point "合并前" first, then one record in the list and in
// both files, the other in the trash.
TEST_F(MainDlgHistoryTest, TwoSelectedRowsAreMergedAfterARestorePoint) {
    Start(3);
    messages.replies = {};
    window.List()->clearSelection();
    for (const char* id : {"3", "1"})
        window.List()->selectionModel()->select(window.List()->model()->index(window.List()->FindRow(id), 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    WhenModal<CMergeDlg>([](CMergeDlg* merge) {
        EXPECT_EQ(merge->KeptId(), "1");
        QTest::mouseClick(merge->findChild<QPushButton*>("m_buttonMerge"), Qt::LeftButton);
    });
    window.OnCommand(CMainDlg::ID_MERGE);

    const QStringList points = QDir(DefaultBackupFolder()).entryList({"*_合并前.gmd"}, QDir::Files);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(DatabaseCheck::RecordCount(DefaultBackupFolder() + "/" + points[0], DatabasePassword()), 3);
    EXPECT_EQ(Stored("1", "新郎姓名"), (QStringList{"郎3", "郎3"})) << "the newer record's name";
    EXPECT_TRUE(Stored("3", "新郎姓名").isEmpty());
    EXPECT_EQ(window.List()->FindRow("3"), -1);
    EXPECT_EQ(window.List()->GetItemText(window.List()->FindRow("1"), CustomerTable::COL_GROOM), "郎3");
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 回收站", "编号"), QStringList{"3"});

    // Fewer or more than two rows merge nothing.
    window.List()->SelectOnly(0);
    window.OnCommand(CMainDlg::ID_MERGE);
    EXPECT_EQ(messages.Texts(), QStringList{"请选定要合并的两条记录。"});
}

} // namespace
