// Two records of one couple made one, on both engines: the merge window's choices, the kept
// number, the other record in the trash, and one step "合并" in the history, in every copy.
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "duplicates/DuplicateMerge.h"
#include "duplicates/MergeDlg.h"
#include "support/DbErrorLog.h"
#include "support/EngineDatabase.h"
#include "support/HistoryRows.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kById = "SELECT * FROM 列表 WHERE 编号 = ?";

// A column's position in the stored value lists that MergeSide holds; a name that is not a stored
// column gives -1.
int Field(const QString& column) {
    return int(CustomerTable::StoredColumnNames().indexOf(column));
}

TEST(DuplicateMerge, TheNewerNonEmptyTextIsChosenFirst) {
    const QStringList columns = CustomerTable::StoredColumnNames();
    // Each side is a 编号, one "-" per stored column (the text of an empty field), and a map of
    // per-column last changes.
    MergeSide older{"5", QStringList(columns.size(), "-"), {}};
    MergeSide newer{"9", QStringList(columns.size(), "-"), {}};
    older.values[Field("新郎姓名")] = "张三";
    newer.values[Field("新郎姓名")] = "张叁";
    older.values[Field("联系电话")] = "0571-1234"; // the newer record has none
    newer.values[Field("家庭地址")] = "杭州";      // the older record has none
    older.values[Field("套系金额")] = "0";
    newer.values[Field("套系金额")] = "2999";
    older.values[Field("佳期")] = "2026-5-1";
    newer.values[Field("佳期")] = "2026-6-1";
    // The older record's wedding day was changed after the newer one's was typed.
    older.lastChange.insert("佳期", 40);
    newer.lastChange.insert("佳期", 12);

    // DefaultChoice gives one flag per column, and Merged builds the values from those flags. The
    // expectations show the rules: the newer text where both hold one, the only text where one
    // side does, and "-" where neither does.
    const QList<bool> second = DuplicateMerge::DefaultChoice(older, newer);
    const QStringList merged = DuplicateMerge::Merged(older, newer, second);
    EXPECT_EQ(merged[Field("新郎姓名")], "张叁");
    EXPECT_EQ(merged[Field("联系电话")], "0571-1234");
    EXPECT_EQ(merged[Field("家庭地址")], "杭州");
    EXPECT_EQ(merged[Field("套系金额")], "2999");
    EXPECT_EQ(merged[Field("佳期")], "2026-5-1");
    EXPECT_EQ(merged[Field("生日")], "-") << "nothing on either side";
}

// Runs on both engines with two records of one couple that differ in the groom's spelling, with
// the phone only on the first record and the address only on the second. On the file engine a
// mirror copy is set up, so every write must reach both copies.
class MergeTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        first = db.AddRecord({"新郎姓名", "新娘姓名", "联系电话"}, {"张三", "李四", "138 0013 8000"});
        second = db.AddRecord({"新郎姓名", "新娘姓名", "家庭地址"}, {"张叁", "李四", "杭州市"});
        if (GetParam() == Engine::File) {
            db.Files().CopyToMirror();
            access.SetMirrorPath(db.Files().MirrorPath());
        }
        ASSERT_EQ(access.Open(db.Source()), 1);
        // Gives the history rows an author before any merge writes them.
        access.History().SetAuthor("anna", "前台");
    }
    // One list of rows per copy of the database that the engine keeps, so each loop below checks
    // every copy alike.
    QList<QList<QStringList>> Copies(const QString& table, const QStringList& columns,
                                     const QString& order) const {
        return CopiesOf(db, GetParam(), table, columns, order);
    }

    EngineDatabase db{GetParam()};
    CAccessDb access;
    DbErrorLog log{access};
    QString first;
    QString second;
};

INSTANTIATE_TEST_SUITE_P(Engines, MergeTest, ::testing::Values(Engine::File, Engine::Server), EngineTestName);

TEST_P(MergeTest, TheChosenTextsStayUnderOneNumberAndTheOtherGoesToTheTrash) {
    MergeSide a;
    MergeSide b;
    ASSERT_TRUE(DuplicateMerge::Read(access, first, a));
    ASSERT_TRUE(DuplicateMerge::Read(access, second, b));
    CMergeDlg window(a, b);
    EXPECT_TRUE(window.Choice(Field("新郎姓名"), 1)->isChecked()) << "the newer record's name";
    EXPECT_TRUE(window.Choice(Field("联系电话"), 0)->isChecked()) << "the only phone";
    // Before any click, the window keeps the number entered first.
    EXPECT_EQ(window.KeptId(), first) << "the number entered first";
    // The user keeps the first spelling of the groom's name and the second record's number.
    QTest::mouseClick(window.Choice(Field("新郎姓名"), 0), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QRadioButton*>("m_keepSecond"), Qt::LeftButton);
    ASSERT_EQ(window.KeptId(), second);

    // Apply returns 1 once the merge is written; AKeptRecordThatIsGoneMergesNothing shows -1 when
    // the kept record is missing.
    ASSERT_EQ(DuplicateMerge::Apply(access, window.KeptId(), window.OtherId(), window.Values()), 1);

    const QStringList columns = {CustomerTable::kIdColumn, "新郎姓名", "新娘姓名", "联系电话", "家庭地址"};
    // The kept number is now the second record's, but it holds the first spelling chosen by the
    // click, the first record's phone and the second record's address.
    for (const QList<QStringList>& copy : Copies(CustomerTable::kTable, columns, CustomerTable::kIdColumn))
        EXPECT_EQ(copy, (QList<QStringList>{{second, "张三", "李四", "138 0013 8000", "杭州市"}}));
    for (const QList<QStringList>& copy :
         Copies(TrashTable::kTable, {CustomerTable::kIdColumn, "新郎姓名"}, TrashTable::kKey))
        EXPECT_EQ(copy, (QList<QStringList>{{first, "张三"}}));
    // One step of the history, on both records.
    for (const QList<QStringList>& copy :
         Copies(HistoryTable::kTable, {HistoryTable::kRecord, HistoryTable::kAction, HistoryTable::kStep},
                HistoryTable::kKey)) {
        // Collecting the columns into sets makes the check ignore row order and row count: both
        // numbers appear, every action is 合并, and a single step value ties them together.
        QSet<QString> records;
        QSet<QString> actions;
        QSet<QString> steps;
        for (const QStringList& row : copy) {
            records.insert(row[0]);
            actions.insert(row[1]);
            steps.insert(row[2]);
        }
        EXPECT_EQ(records, (QSet<QString>{first, second}));
        EXPECT_EQ(actions, QSet<QString>{"合并"});
        EXPECT_EQ(steps.size(), 1);
    }
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_P(MergeTest, AKeptRecordThatIsGoneMergesNothing) {
    // The record named as kept is removed first, so Apply has nothing to write into.
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {second}), 1);
    EXPECT_EQ(DuplicateMerge::Apply(access, second, first, QStringList(15, "x")), -1);
    // The other record is neither trashed nor changed when the merge refuses.
    EXPECT_EQ(db.Column(kById, "新郎姓名", {first}), QStringList{"张三"});
}

} // namespace
