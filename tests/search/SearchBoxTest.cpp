/*
 * Drives CSearchBox over a CRecordList, with a CustomerSearch reading a test database of three
 * couples. SetUp stores the records and shows the box. BuildIndex rebuilds the index and waits for
 * Built. ListAll fills the list from the index as the program does at start, so it must follow
 * BuildIndex. Tests type into the box's line edit and then wait on the list, checking its rows,
 * the per-row marks, the note label and whether the box is searching.
 */
#include "search/SearchBox.h"
#include "db/AccessDb.h"
#include "records/RecordListModel.h"
#include "search/CustomerSearch.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace CustomerTable;

namespace {

// The search box over a record list, on a real encrypted database with a few couples.
class SearchBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The ids are kept in insertion order. ListAll puts each record at the top, so the list
        // shows the third couple first.
        for (const auto& [groom, phone] :
             {std::pair{"李明朗", "138 1234-5678"}, std::pair{"曾国藩", "139 0000-1111"},
              std::pair{"王芳", "020-8888 5678"}})
            ids.append(db.AddRecord(db.DbPath(), {"新郎姓名", "联系电话"}, {groom, phone}));
        // The box is shown so that typed keys and clicks reach its line edit.
        box.resize(280, 60);
        box.show();
    }
    // A failed ASSERT here ends only this helper, not the calling test.
    void BuildIndex() {
        QSignalSpy built(&search, &CustomerSearch::Built);
        search.Rebuild();
        ASSERT_TRUE(built.wait(10000));
    }
    // The list as the program shows it at start: the records, the newest at the top.
    void ListAll() {
        // Dereferences each optional, which holds only for ids already in the built index.
        for (const auto& texts : search.Index().Texts(ids))
            list.InsertTopItem(*texts);
    }
    QStringList Grooms() const {
        QStringList names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.append(list.GetItemText(row, COL_GROOM));
        return names;
    }
    // Child widgets are found by object name, so renaming one in the box makes these lookups fail.
    QLineEdit* Edit() const { return box.findChild<QLineEdit*>("m_editSearch"); }
    QString Note() const { return box.findChild<QLabel*>("m_labelSearchNote")->text(); }

    TestDatabase db;
    QStringList ids;
    CRecordList list;
    CustomerSearch search;
    // Members are built in declaration order, so list and search exist before the box takes their
    // addresses.
    CSearchBox box{&list, &search};
};

TEST_F(SearchBoxTest, TypingNarrowsTheListAfterAPauseAndMarksTheField) {
    BuildIndex();
    ListAll();
    Type(Edit(), "lml");
    EXPECT_EQ(list.GetItemCount(), 3) << "nothing changes before the pause";
    // The search runs only after the typing pause, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetItemCount() == 1; }));
    EXPECT_EQ(Grooms(), QStringList({"李明朗"}));
    EXPECT_EQ(list.Model()->Marks(0), 1u << COL_GROOM);
    EXPECT_EQ(Note(), "找到 1 条记录。");
    EXPECT_TRUE(box.Searching());
}

TEST_F(SearchBoxTest, EscGivesBackTheListAndItsSelection) {
    BuildIndex();
    ListAll();
    list.SelectOnly(1);
    Type(Edit(), "5678");
    // "5678" ends the first and third phone numbers but not the second, so two rows remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetItemCount() == 2; }));
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_EQ(Grooms(), QStringList({"王芳", "曾国藩", "李明朗"}));
    // The row selected before the search is selected again once the full list is back.
    EXPECT_EQ(list.SelectedRows(), QList<int>({1}));
    EXPECT_EQ(list.Model()->Marks(1), 0u);
    EXPECT_EQ(Edit()->text(), "");
    EXPECT_FALSE(box.Searching());
}

TEST_F(SearchBoxTest, EmptiedOrBlankBoxGivesBackTheList) {
    BuildIndex();
    ListAll();
    Type(Edit(), "zgf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetItemCount() == 1; }));
    EXPECT_EQ(Grooms(), QStringList({"曾国藩"}));
    Edit()->setText("   ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.Searching(); }));
    EXPECT_EQ(Grooms(), QStringList({"王芳", "曾国藩", "李明朗"}));
    EXPECT_EQ(Note(), "");
}

TEST_F(SearchBoxTest, WildcardsAndStatementsAreSearchedAsText) {
    BuildIndex();
    ListAll();
    Type(Edit(), "%' OR 1=1 --");
    // Return searches at once, without the pause, so the count can be checked straight after.
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(Note(), "没有找到符合的客户。");
    // Reads the table directly to show the typed text was only searched, never run against the
    // database.
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表", "新郎姓名").size(), 3) << "the table is untouched";
}

// A search asked for before the index exists starts building it and runs once it is built; the
// window goes on meanwhile.
TEST_F(SearchBoxTest, SearchWaitsForTheIndexBeingBuilt) {
    // No BuildIndex is called here, so Return is what starts the build.
    Type(Edit(), "wf");
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Note(), "正在建立查找索引，请稍候…");
    EXPECT_TRUE(search.Started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.Searching(); }, 10000));
    EXPECT_EQ(Grooms(), QStringList({"王芳"}));
}

// Without a database to read, the search says so and leaves the list alone.
TEST_F(SearchBoxTest, AnIndexThatCannotBeBuiltIsReportedNotSearched) {
    BuildIndex();
    ListAll();
    // With the file gone the rebuild fails: Ready becomes true and BuildError holds the reason.
    ASSERT_TRUE(QFile::remove(db.DbPath()));
    search.Rebuild(); // as after a restore
    Type(Edit(), "wf");
    QTest::keyClick(Edit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.Ready(); }, 10000));
    EXPECT_FALSE(search.BuildError().isEmpty());
    EXPECT_EQ(Note(), "无法读取客户资料，查找不可用。");
    EXPECT_EQ(Grooms(), QStringList({"王芳", "曾国藩", "李明朗"}));
    EXPECT_FALSE(box.Searching());
}

TEST_F(SearchBoxTest, MoreThanTheLimitListsTheBestAndSaysSo) {
    // Adds 1001 rows with the same name. None of the three SetUp names starts with zhang, so the
    // search matches exactly 1001 records.
    db.Exec(db.DbPath(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
                         "INSERT INTO 列表 (新郎姓名) SELECT '张伟' FROM n");
    BuildIndex();
    Type(Edit(), "zhang");
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(list.GetItemCount(), CustomerIndex::kMaxHits);
    EXPECT_EQ(Note(), "找到 1001 条记录，只列出最相符的 1000 条。");
}

// Whatever else fills the list ends the search: Esc then leaves that list alone.
TEST_F(SearchBoxTest, AnotherFillOfTheListEndsTheSearch) {
    BuildIndex();
    ListAll();
    Type(Edit(), "lml");
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.Searching(); }));
    // Refilling the list by other calls ends the search and empties the box.
    list.DeleteAllItems();
    list.InsertTopItem(*search.Index().Texts({ids[1]}).front());
    EXPECT_FALSE(box.Searching());
    EXPECT_EQ(Edit()->text(), "");
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_EQ(Grooms(), QStringList({"曾国藩"}));
}

TEST_F(SearchBoxTest, RefreshFollowsChangesAndDeletions) {
    BuildIndex();
    // The ids are bound as parameters. Refresh then re-reads the changed record and drops the
    // deleted one, leaving two records.
    db.Exec(db.DbPath(), "UPDATE 列表 SET 新郎姓名 = '单田芳' WHERE 编号 = ?", {ids[0]});
    db.Exec(db.DbPath(), "DELETE FROM 列表 WHERE 编号 = ?", {ids[2]});
    search.Refresh({ids[0], ids[2]});
    EXPECT_EQ(search.Index().Search("lml").total, 0);
    EXPECT_EQ(search.Index().Search("shantianfang").total, 1);
    EXPECT_EQ(search.Index().Search("wf").total, 0);
    EXPECT_EQ(search.Index().Count(), 2);
}

} // namespace
