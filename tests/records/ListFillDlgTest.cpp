/*
 * Tests CListFillDlg run modally against a test database. In fill mode it copies the open
 * recordset into a CRecordList; in delete mode it removes the list's selected rows from the
 * database, its mirror and the list. A QSignalSpy on the dialog's progress bar records the values
 * it shows, and a MessageRecorder catches every message box. The fixture adds records, can attach
 * a mirror copy before opening, runs the dialog and reads list columns back.
 */
#include "records/ListFillDlg.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "records/RecordList.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QSignalSpy>

namespace {

class ListFillDlgTest : public ::testing::Test {
  protected:
    // Record i gets the groom name "郎i", except record 1, which gets "-", and every record gets
    // the address "地址"; only these two columns are given.
    void AddRecords(int count) {
        for (int i = 1; i <= count; ++i)
            db.AddRecord(db.DbPath(), {"新郎姓名", "家庭地址"},
                         {i == 1 ? "-" : "郎" + QString::number(i), "地址"});
    }
    // The mirror is copied first and its path set before Open, so both files start with the same
    // records.
    void OpenWithMirror() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
        ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    }
    // Runs a fill or delete and returns the progress values it showed.
    QList<int> Run(int mode) {
        // The spy is attached before DoModal, so it catches every value the run sets; the tests
        // read the list and databases only after DoModal has returned.
        CListFillDlg dialog(mode, &access, &list);
        QSignalSpy progress(dialog.findChild<QProgressBar*>("m_progress"), &QProgressBar::valueChanged);
        dialog.DoModal();
        QList<int> values;
        // Each spy entry holds the signal's arguments; the first is the new bar value.
        for (const QList<QVariant>& args : progress)
            values.append(args[0].toInt());
        return values;
    }
    // Reads one list column from the top row down; the tests read the record number from column
    // 11.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.append(list.GetItemText(row, column));
        return texts;
    }

    TestDatabase db;
    MessageRecorder messages;
    WindowDb access;
    CRecordList list;
};

// Rows come in by ascending 编号 and each is put on top, so 12 ends first. Progress is set every
// five rows and at the end: 5/12 gives 41, 10/12 gives 83, then 100.
TEST_F(ListFillDlgTest, FillShowsTheResultSetReversedInFiveRowSteps) {
    AddRecords(12);
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT TOP 100 * FROM 列表 ORDER BY 编号"), 1);
    EXPECT_EQ(Run(CListFillDlg::LISTFILL_FILL), (QList<int>{41, 83, 100}));
    EXPECT_EQ(Column(11), (QStringList{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(list.GetItemText(11, 0), "-"); // stored texts are shown as they are
    EXPECT_EQ(list.GetItemText(0, 0), "郎12");
    // These columns were not given to AddRecords, yet the list shows these texts in them.
    EXPECT_EQ(list.GetItemText(0, 4), "00-00-00");
    EXPECT_EQ(list.GetItemText(0, 8), "0");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// With no rows the bar never changes, so no progress value is recorded.
TEST_F(ListFillDlgTest, AnEmptyResultSetLeavesTheListEmpty) {
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT TOP 100 * FROM 列表 ORDER BY 编号"), 1);
    EXPECT_TRUE(Run(CListFillDlg::LISTFILL_FILL).isEmpty());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListFillDlgTest, DeleteRemovesTheSelectedRowsFromBothDatabasesAndTheList) {
    AddRecords(6);
    OpenWithMirror();
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号"), 1);
    // From the top the list then holds 6, 5, 4, 3, 2, 1. Selecting rows 0, 2 and 5 selects records
    // 6, 4 and 1.
    Run(CListFillDlg::LISTFILL_FILL); // rows 6, 5, 4, 3, 2, 1 from the top
    for (int row : {0, 2, 5})
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Three deleted rows give one progress step, straight to 100.
    EXPECT_EQ(Run(CListFillDlg::LISTFILL_DELETE), (QList<int>{100}));
    EXPECT_EQ(Column(11), (QStringList{"5", "3", "2"}));
    const QString all = "SELECT * FROM 列表 ORDER BY 编号";
    EXPECT_EQ(db.Column(db.DbPath(), all, "编号"), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), all, "编号"), (QStringList{"2", "3", "5"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The trigger on the main file refuses only record 2. With every row selected, 3 is deleted from
// both files, the failure on 2 shows a single message and stops the run, and 1 stays in the list
// and both files.
TEST_F(ListFillDlgTest, AFailedDeleteStopsAndKeepsTheRow) {
    AddRecords(3);
    OpenWithMirror();
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号"), 1);
    Run(CListFillDlg::LISTFILL_FILL);
    db.Exec(db.DbPath(), "CREATE TRIGGER refuse BEFORE DELETE ON 列表 WHEN old.编号 = 2 "
                         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    list.selectAll();
    Run(CListFillDlg::LISTFILL_DELETE);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("数据库操作失败!"));
    // Both files took the first delete; the list keeps every row whose record is still there.
    EXPECT_EQ(Column(11), (QStringList{"2", "1"}));
    const QString all = "SELECT * FROM 列表 ORDER BY 编号";
    EXPECT_EQ(db.Column(db.DbPath(), all, "编号"), (QStringList{"1", "2"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), all, "编号"), (QStringList{"1", "2"}));
}

// A mirror that cannot take the deletes does not stop them: the records go from the database and
// the list, and the user learns once that the mirror copy failed.
TEST_F(ListFillDlgTest, AMirrorThatRefusesTheDeleteDoesNotStopIt) {
    AddRecords(3);
    OpenWithMirror();
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号"), 1);
    Run(CListFillDlg::LISTFILL_FILL);
    // Renaming the mirror's table makes each delete on the mirror fail, while the main file still
    // has 列表.
    db.Exec(db.MirrorPath(), "ALTER TABLE 列表 RENAME TO 旧列表");
    list.selectAll();
    Run(CListFillDlg::LISTFILL_DELETE);
    ASSERT_EQ(messages.messages.size(), 1);
    // Three deletes fail on the mirror, yet only one message is shown.
    EXPECT_TRUE(messages.messages[0].text.startsWith("同步数据库操作失败!"));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(db.Column(db.DbPath(), "SELECT * FROM 列表", "编号").isEmpty());
    EXPECT_TRUE(access.MirrorInStep().isEmpty());
}

} // namespace
