// Every change of a customer record that goes through the connection leaves its history, in the
// customer database and in its mirror alike, on both engines; a deleted record goes into the trash.
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "support/DbErrorLog.h"
#include "support/EngineDatabase.h"
#include "support/HistoryRows.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kById = "SELECT * FROM 列表 WHERE 编号 = ?";
// Every history and trash row is stamped with this fixed time (SetUp hands it to the history
// clock), so the tests can compare the time column as plain text.
const QDateTime kNow = QDateTime(QDate(2026, 3, 8), QTime(10, 15, 30));
// The columns a test compares: which record, which field, from what, to what, by what kind of change.
const QStringList kCompared = {HistoryTable::kRecord, HistoryTable::kField, HistoryTable::kOld,
                               HistoryTable::kNew, HistoryTable::kAction};

// Public: the table of cases acts on the fixture.
class ChangeHistoryTest : public ::testing::TestWithParam<Engine> {
  public:
    // A test on an unavailable engine is skipped before anything is written. Otherwise the one
    // record added here is the record every test works on, and its number is kept in id.
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        id = db.AddRecord({"新郎姓名", "新娘姓名", "联系电话"}, {"张伟", "李娜", "0571-1234"});
        // Only the file engine gets a mirror. It is copied from the database before Open, so both
        // copies start identical and the mirror is already in place when the connection opens.
        if (GetParam() == Engine::File) {
            db.Files().CopyToMirror();
            access.SetMirrorPath(db.Files().MirrorPath());
        }
        ASSERT_EQ(access.Open(db.Source()), 1);
        // Author and clock are set after the open. Every change made from here on carries "anna",
        // "前台" and kNow.
        access.History().SetAuthor("anna", "前台");
        access.History().SetClock([] { return kNow; });
    }
    // The history of every copy, which must be alike; the rows of the first.
    QList<QStringList> History(const QStringList& columns = kCompared) const {
        // Each copy's table is read in key order. Every copy must equal the first, so a history
        // row that reached only one file fails here. The first copy's rows are what the caller
        // compares.
        const QList<QList<QStringList>> copies =
            CopiesOf(db, GetParam(), HistoryTable::kTable, columns, HistoryTable::kKey);
        for (const QList<QStringList>& copy : copies)
            EXPECT_EQ(copy, copies.first()) << "the mirror holds another history";
        return copies.first();
    }
    QList<QStringList> Trash(const QStringList& columns) const {
        const QList<QList<QStringList>> copies =
            CopiesOf(db, GetParam(), TrashTable::kTable, columns, TrashTable::kKey);
        for (const QList<QStringList>& copy : copies)
            EXPECT_EQ(copy, copies.first()) << "the mirror holds another trash";
        return copies.first();
    }
    // The && means UpdateRecord runs only once the select has opened that record. Either step not
    // answering 1 gives false.
    bool Update(const QString& record, const QStringList& names, const QStringList& values) {
        return access.OpenRecordset(kById, {record}) == 1 && access.UpdateRecord(names, values) == 1;
    }
    // AddNewRecord needs an open recordset, hence the "top 1" select. The new record's number is
    // read back from the recordset after the add. Empty text means the add failed, which the cases
    // test with isEmpty.
    QString Insert(const QStringList& names, const QStringList& values) {
        if (access.OpenRecordset("SELECT top 1 * FROM 列表") != 1 || access.AddNewRecord(names, values) != 1)
            return {};
        QString added;
        access.GetFieldText(CustomerTable::kIdColumn, added);
        return added;
    }

    // The fixture is constructed only after the parameter is set, so GetParam() already gives the
    // engine here. The log is bound to access and collects every error it reports. Tests expect it
    // to be empty at their end.
    EngineDatabase db{GetParam()};
    CAccessDb access;
    DbErrorLog log{access};
    QString id;
};

INSTANTIATE_TEST_SUITE_P(Engines, ChangeHistoryTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

// The cases share one record and run in order. Each starts with the history emptied in every copy.
// All but the delete then write the three original values back, so the next case starts from the
// same record.
TEST_P(ChangeHistoryTest, EditInsertDeleteAndAStepLeaveTheirRows) {
    struct Case {
        const char* name;
        std::function<void(ChangeHistoryTest&)> act;
        // Rows of the fields 新郎姓名, 新娘姓名 and 联系电话 only; "%0" stands for the first record's
        // number, "%1" for a new record's. The delete comes last: the record is gone after it.
        QList<QStringList> rows;
        // The count covers fields outside the three compared. For example, the insert writes 新郎姓名
        // and 小姐名字: two rows, of which only one is shown.
        int total; // rows of every field
    };
    const Case cases[] = {
        {"edit: the changed fields only",
         [](ChangeHistoryTest& t) {
             // 新娘姓名 is written with the value it already holds, so it leaves no row. The total is
             // therefore 2, not 3.
             ASSERT_TRUE(
                 t.Update(t.id, {"新郎姓名", "新娘姓名", "联系电话"}, {"张伟伟", "李娜", "138 0000"}));
         },
         {{"%0", "新郎姓名", "张伟", "张伟伟", "修改"}, {"%0", "联系电话", "0571-1234", "138 0000", "修改"}},
         2},
        {"insert: the fields written",
         [](ChangeHistoryTest& t) {
             ASSERT_FALSE(t.Insert({"新郎姓名", "小姐名字"}, {"王强", "小美"}).isEmpty());
         },
         {{"%1", "新郎姓名", "", "王强", "新增"}},
         2},
        {"a step: one action for all its changes",
         [](ChangeHistoryTest& t) {
             const HistoryStep step(t.access.History(), HistoryActions::kImport);
             ASSERT_FALSE(t.Insert({"新郎姓名"}, {"王强"}).isEmpty());
             ASSERT_TRUE(t.Update(t.id, {"新娘姓名"}, {"李娜娜"}));
         },
         {{"%1", "新郎姓名", "", "王强", "导入"}, {"%0", "新娘姓名", "李娜", "李娜娜", "导入"}},
         2},
        {"delete: every stored field",
         [](ChangeHistoryTest& t) {
             // A delete run as a plain statement still leaves one row per stored field, each with
             // an empty new value.
             ASSERT_EQ(t.access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {t.id}), 1);
         },
         {{"%0", "新郎姓名", "张伟", "", "删除"},
          {"%0", "新娘姓名", "李娜", "", "删除"},
          {"%0", "联系电话", "0571-1234", "", "删除"}},
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec("DELETE FROM 修改历史");
        if (GetParam() == Engine::File) {
            db.Files().Exec(db.Files().MirrorPath(), "DELETE FROM 修改历史");
        }
        // This is the number the insert is expected to take: one more than the largest before the
        // act. With only the first record, numbered 1, next is 2 and "%1" becomes "2".
        const int next = db.Column("SELECT max(编号) AS m FROM 列表", "m").value(0).toInt() + 1;
        c.act(*this);
        QList<QStringList> expected;
        for (QStringList row : c.rows) {
            // Any placeholder other than "%0" is read as "%1".
            row[0] = row[0] == "%0" ? id : QString::number(next);
            expected.append(row);
        }
        const QList<QStringList> rows = History();
        QList<QStringList> shown;
        for (const QStringList& row : rows)
            if (QStringList{"新郎姓名", "新娘姓名", "联系电话"}.contains(row[1]))
                shown.append(row);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(rows.size(), c.total);
        // Who, when, and one step per change outside a step.
        for (const QStringList& row :
             History({HistoryTable::kUser, HistoryTable::kDesk, HistoryTable::kTime}))
            EXPECT_EQ(row, (QStringList{"anna", "前台", "2026-03-08 10:15:30"}));
        EXPECT_EQ(db.Column("SELECT DISTINCT 步骤 FROM 修改历史", "步骤").size(), 1)
            << "one change, one step";
        // The write-back also leaves history rows. They are cleared when the next case begins. The
        // delete is last because nothing remains to write back after it.
        if (!QString(c.name).startsWith("delete")) {
            ASSERT_TRUE(Update(id, {"新郎姓名", "新娘姓名", "联系电话"}, {"张伟", "李娜", "0571-1234"}));
        }
    }
    EXPECT_TRUE(log.errors.isEmpty());
}

// Texts go in as bound values and come back exactly, whatever they hold.
TEST_P(ChangeHistoryTest, TextsAreKeptExactly) {
    // The texts hold quotes, statement-like text, a backslash and wildcard characters, line breaks
    // and tabs, a character outside the basic plane, and 248 repeats of one character.
    const QStringList texts = {"O'Brien \"张\"", "'); DELETE FROM 列表; --", "a\\b%c_d", "第一行\n第二行\t表",
                               "😀 婚纱",         QString(248, QChar(0x5A5A))};
    for (const QString& text : texts) {
        db.Exec("DELETE FROM 修改历史");
        if (GetParam() == Engine::File) {
            db.Files().Exec(db.Files().MirrorPath(), "DELETE FROM 修改历史");
        }
        QString before;
        ASSERT_EQ(access.OpenRecordset(kById, {id}), 1);
        // The old value is read from the row itself, because each pass leaves the previous text in
        // 家庭地址.
        access.GetFieldText("家庭地址", before);
        ASSERT_TRUE(Update(id, {"家庭地址"}, {text}));
        EXPECT_EQ(History(), (QList<QStringList>{{id, "家庭地址", before, text, "修改"}}));
    }
    // The list still holds only its one record, so the text that looks like a statement was stored
    // and not run.
    EXPECT_EQ(db.Column("SELECT count(*) AS n FROM 列表", "n"), QStringList{"1"});
}

// Writing a record's current values back leaves no history. Neither does an insert into another
// table such as 接待小姐.
TEST_P(ChangeHistoryTest, ASaveThatChangesNothingLeavesNoRow) {
    ASSERT_TRUE(Update(id, {"新郎姓名", "联系电话"}, {"张伟", "0571-1234"}));
    EXPECT_TRUE(History().isEmpty());
    // Nor does a change of another table.
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 接待小姐"), 1);
    ASSERT_EQ(access.AddNewRecord({"小姐名字"}, {"小红"}), 1);
    EXPECT_TRUE(History().isEmpty());
}

TEST_P(ChangeHistoryTest, ADeletedRecordGoesIntoTheTrashAndComesBackUnderItsNumber) {
    ASSERT_TRUE(Update(id, {"家庭地址", "佳期"}, {"杭州市西湖区", "2026-05-01"}));
    const QStringList fields = CustomerTable::StoredColumnNames();
    QStringList values;
    // The deleted row's values are taken from every stored column first, so the trash and the
    // brought-back record can be compared with them.
    for (const QString& field : fields)
        values.append(db.Column(kById, field, {id}).value(0));

    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {id}), 1);
    EXPECT_TRUE(db.Column(kById, "编号", {id}).isEmpty());
    const QList<QStringList> trash = Trash(
        QStringList{CustomerTable::kIdColumn, TrashTable::kDeletedAt, TrashTable::kUser, TrashTable::kDesk} +
        fields);
    ASSERT_EQ(trash.size(), 1);
    EXPECT_EQ(trash[0], (QStringList{id, "2026-03-08 10:15:30", "anna", "前台"} + values));

    // The trash row is found by its own key. BringBackRecord gets both that key and the record's
    // former number.
    const QString trashKey = db.Column("SELECT * FROM 回收站", TrashTable::kKey).value(0);
    ASSERT_EQ(access.BringBackRecord(trashKey.toLongLong(), id.toLongLong(), fields, values), 1);
    for (qsizetype f = 0; f < fields.size(); ++f)
        EXPECT_EQ(db.Column(kById, fields[f], {id}), QStringList{values[f]}) << fields[f].toStdString();
    if (GetParam() == Engine::File) {
        EXPECT_EQ(
            db.Files().Column(db.Files().MirrorPath(), "SELECT * FROM 列表 WHERE 编号 = " + id, "家庭地址"),
            QStringList{"杭州市西湖区"});
    }
    EXPECT_TRUE(Trash({TrashTable::kKey}).isEmpty());
    const QList<QStringList> history = History();
    // The bring-back logs its fields with empty old values. The last stored column, 满意度, gives the
    // last row.
    EXPECT_EQ(history.last(), (QStringList{id, "满意度", "", values.last(), "恢复"}));
    // A new record still takes a number after the largest.
    EXPECT_GT(Insert({"新郎姓名"}, {"王强"}).toInt(), id.toInt());
    EXPECT_TRUE(log.errors.isEmpty());
}

} // namespace
