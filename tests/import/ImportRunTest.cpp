// An import written on either engine, and on the file's mirror alike: records added, merged or
// skipped as chosen, a cancel that leaves nothing behind, and "撤销导入" taking it back.

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "import/ImportData.h"
#include "import/core/ImportPlan.h"
#include "import/core/ImportUndo.h"
#include "import/core/KnownRecords.h"
#include "import/core/SheetFile.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using ImportPlan::Duplicates;

// Ordered by number, so every column lines up record by record and the file can be compared with
// its mirror row by row.
const QString kRecords = "SELECT * FROM " + CustomerTable::kTable + " ORDER BY " + CustomerTable::kIdColumn;
const QString kHistory = "SELECT * FROM " + HistoryTable::kTable + " ORDER BY " + HistoryTable::kKey;

class ImportRunTest : public testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!m_data.Unavailable().isEmpty())
            GTEST_SKIP() << m_data.Unavailable().toStdString();
        // The mirror is copied and set before Open, so it starts equal to the file.
        if (GetParam() == Engine::File) {
            m_data.Files().CopyToMirror();
            m_db.SetMirrorPath(m_data.Files().MirrorPath());
        }
        m_db.History().SetAuthor("admin", "前台");
        ASSERT_TRUE(m_db.Open(m_data.Source())) << m_db.LastError().reason.toStdString();
    }

    ImportPlan::Plan Plan(const QString& file, Duplicates duplicates = Duplicates::Skip,
                          ImportPlan::BadValues bad = ImportPlan::BadValues::SkipRow) {
        // Headers come from the sheet's first row. value(0) gives an empty row when the sheet has
        // none.
        const SheetFile sheet = SheetFile::Read(ImportData(file));
        EXPECT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        KnownRecords known;
        EXPECT_TRUE(known.Read(m_db));
        return ImportPlan::Make(sheet.rows, {HeaderMapping::Map(sheet.rows.value(0)), duplicates, bad}, known);
    }
    // WriteBatch returns 1 on success and -1 when `goOn` stops it. `goOn` is given the number of
    // rows done so far.
    int Write(const ImportPlan::Plan& plan, const std::function<bool(qsizetype)>& goOn = {}) {
        return m_db.WriteBatch(plan.batch, nullptr, goOn);
    }
    int Undo() {
        bool failed = false;
        // The last import not yet undone, or nothing. `failed` separates a read error from having
        // no import.
        const std::optional<QString> step = ImportUndo::LastImport(m_db, &failed);
        EXPECT_FALSE(failed);
        if (!step)
            return 0;
        const std::optional<CustomerBatch> undo = ImportUndo::Plan(m_db, *step);
        return undo ? m_db.WriteBatch(*undo, nullptr) : 0;
    }

    QStringList Column(const QString& column) const { return m_data.Column(kRecords, column); }
    // Every record with every field, one text per record.
    QStringList Records() const {
        QStringList records;
        for (qsizetype i = 0; i < Column(CustomerTable::kIdColumn).size(); ++i) {
            QStringList fields;
            for (const QString& column : CustomerTable::ColumnNames())
                fields.append(Column(column).value(i));
            records.append(fields.join('|'));
        }
        return records;
    }
    QStringList MirrorRecords() const {
        QStringList records;
        const TestDatabase& files = m_data.Files();
        const QStringList ids = files.Column(files.MirrorPath(), kRecords, CustomerTable::kIdColumn);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QStringList fields;
            for (const QString& column : CustomerTable::ColumnNames())
                fields.append(files.Column(files.MirrorPath(), kRecords, column).value(i));
            records.append(fields.join('|'));
        }
        return records;
    }
    // The file's mirror holds what the database holds; a server has none.
    void ExpectMirrorInStep() const {
        if (GetParam() == Engine::Server)
            return;
        EXPECT_EQ(MirrorRecords(), Records());
        const TestDatabase& files = m_data.Files();
        EXPECT_EQ(files.Column(files.MirrorPath(), kHistory, HistoryTable::kNew),
                  files.Column(files.DbPath(), kHistory, HistoryTable::kNew));
    }
    QString AddRecord(const QString& groom, const QString& bride, const QString& phone, const QString& address) {
        // Written beside m_db, straight into the data. For the file engine m_db is closed, the
        // mirror copied and reopened; otherwise the mirror would lack the record and
        // ExpectMirrorInStep would fail.
        const QString id =
            m_data.AddRecord({"新郎姓名", "新娘姓名", "联系电话", "家庭地址"}, {groom, bride, phone, address});
        // Added beside the program: the mirror is brought in step as a refresh would.
        if (GetParam() == Engine::File) {
            m_db.Close();
            m_data.Files().CopyToMirror();
            EXPECT_TRUE(m_db.Open(m_data.Source()));
        }
        return id;
    }

    EngineDatabase m_data{GetParam()};
    CAccessDb m_db;
};

INSTANTIATE_TEST_SUITE_P(Engines, ImportRunTest, testing::Values(Engine::File, Engine::Server), EngineTestName);

TEST_P(ImportRunTest, TheGbkSheetBecomesRecordsInTheirStoredForms) {
    const ImportPlan::Plan plan = Plan("customers-gbk.csv");
    EXPECT_EQ(plan.added, 3);
    ASSERT_EQ(Write(plan), 1) << m_db.LastError().reason.toStdString();
    EXPECT_EQ(Column("新郎姓名"), (QStringList{"张伟", "王强", "陈明"}));
    EXPECT_EQ(Column("联系电话"), (QStringList{"13800138000", "0571-88881234", "13900139000"}));
    // Dates are stored as the sheet wrote them. A missing date becomes 00-00-00, a missing
    // birthday 00-00 and a missing note "-".
    EXPECT_EQ(Column("佳期"), (QStringList{"2024-5-1", "2024-10-01", "00-5-1"}));
    EXPECT_EQ(Column("拍摄时间"), (QStringList{"2024-3-15", "2024-8-20", "00-00-00"}));
    EXPECT_EQ(Column("套系金额"), (QStringList{"12800", "9800", "6600"}));
    EXPECT_EQ(Column("生日"), (QStringList{"8-16", "12-1", "00-00"}));
    // Quotes inside a cell survive, as does the comma inside the address on 639.
    EXPECT_EQ(Column("备注"), (QStringList{"婚纱照\"豪华\"套系", "-", "外景"}));
    EXPECT_EQ(Column("家庭地址").first(), "杭州市西湖区文三路1号, 3幢");
    ExpectMirrorInStep();
}

TEST_P(ImportRunTest, TheWorkbooksDayNumbersAndLeadingZeroArrive) {
    ASSERT_EQ(Write(Plan("customers.xlsx")), 1);
    // The workbook's leading zero on the phone is kept. Date cells arrive as yyyy-MM-dd.
    EXPECT_EQ(Column("联系电话"), (QStringList{"05718888123", "13900139000"}));
    EXPECT_EQ(Column("佳期"), (QStringList{"2024-05-01", "2025-12-31"}));
    EXPECT_EQ(Column("拍摄时间"), (QStringList{"2024-03-15", "2025-11-02"}));
    EXPECT_EQ(Column("备注").last(), "旅拍, 三亚");
    ExpectMirrorInStep();
}

TEST_P(ImportRunTest, DuplicatesAreSkippedByPhoneOrByBothNames) {
    // "138 0013 8000" still matches the sheet's 13800138000, so spaces in a phone do not stop a
    // match.
    AddRecord("张先生", "李小姐", "138 0013 8000", "旧地址");
    AddRecord("王强", "刘洋", "-", "旧地址");
    const QStringList before = Records();
    const ImportPlan::Plan plan = Plan("customers-gbk.csv", Duplicates::Skip);
    EXPECT_EQ(plan.added, 1);
    EXPECT_EQ(plan.skipped, 2);
    ASSERT_EQ(Write(plan), 1);
    // The two old records are unchanged and only 陈明 is added after them.
    EXPECT_EQ(Records().mid(0, 2), before);
    EXPECT_EQ(Column("新郎姓名"), (QStringList{"张先生", "王强", "陈明"}));
    ExpectMirrorInStep();
}

TEST_P(ImportRunTest, DuplicatesAreMergedKeepingWhatTheRowLeavesEmpty) {
    const QString zhang = AddRecord("张先生", "李小姐", "13800138000", "旧地址");
    const ImportPlan::Plan plan = Plan("customers-gbk.csv", Duplicates::Merge);
    EXPECT_EQ(plan.merged, 1);
    EXPECT_EQ(plan.added, 2);
    ASSERT_EQ(Write(plan), 1);
    // The merged record keeps its number but takes the sheet's groom, address and wedding date.
    EXPECT_EQ(Column(CustomerTable::kIdColumn).first(), zhang);
    EXPECT_EQ(Column("新郎姓名").first(), "张伟");
    EXPECT_EQ(Column("家庭地址").first(), "杭州市西湖区文三路1号, 3幢");
    EXPECT_EQ(Column("佳期").first(), "2024-5-1");
    EXPECT_EQ(Column(CustomerTable::kIdColumn).size(), 3);
    ExpectMirrorInStep();
}

TEST_P(ImportRunTest, DuplicatesAreAddedAnywayWhenChosen) {
    AddRecord("张先生", "李小姐", "13800138000", "旧地址");
    const ImportPlan::Plan plan = Plan("customers-gbk.csv", Duplicates::Add);
    EXPECT_EQ(plan.added, 3);
    ASSERT_EQ(Write(plan), 1);
    // The existing record and the imported row both keep the phone.
    EXPECT_EQ(Column("联系电话").count("13800138000"), 2);
}

TEST_P(ImportRunTest, ACoupleTwiceInTheSheetIsOneRecord) {
    const ImportPlan::Plan first = Plan("customers-gbk.csv");
    ASSERT_EQ(Write(first), 1);
    const ImportPlan::Plan again = Plan("customers-gbk.csv");
    // Every row now matches a record written by the first import.
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 3);
}

TEST_P(ImportRunTest, UnreadableValuesAreListedWithRowAndColumn) {
    const ImportPlan::Plan plan = Plan("customers-utf8-bom.csv");
    // Each problem gives sheet row, column number, header and the raw text. Column 4 becomes the
    // letter D in Place.
    EXPECT_EQ(plan.problems, (QList<ImportPlan::Problem>{{3, 4, "Wedding Date", "2025-13-40"},
                                                         {3, 7, "Package Price", "一万"},
                                                         {3, 8, "VIP", "贵宾"},
                                                         {3, 9, "Satisfaction", "很好"}}));
    EXPECT_EQ(plan.badRows, QList<int>{3});
    EXPECT_EQ(ImportPlan::Place(plan.problems.first()), "D 列 3 行");
    ASSERT_EQ(Write(plan), 1);
    // With SkipRow the bad row 3 is left out, and only 周杰 is written. VIP is stored as the text
    // "VIP".
    EXPECT_EQ(Column("新郎姓名"), QStringList{"周杰"});
    EXPECT_EQ(Column("vip"), QStringList{"VIP"});
}

TEST_P(ImportRunTest, UnreadableValuesCanBeLeftEmpty) {
    const ImportPlan::Plan plan = Plan("customers-utf8-bom.csv", Duplicates::Skip, ImportPlan::BadValues::LeaveEmpty);
    EXPECT_EQ(plan.problems.size(), 4);
    ASSERT_EQ(Write(plan), 1);
    EXPECT_EQ(Column("新郎姓名"), (QStringList{"周杰", "吴刚"}));
    // The bad wedding date and price take the empty forms 00-00-00 and 0. The row's readable shoot
    // date is kept.
    EXPECT_EQ(Column("佳期").last(), "00-00-00");
    EXPECT_EQ(Column("套系金额").last(), "0");
    EXPECT_EQ(Column("拍摄时间").last(), "2025-4-2");
}

TEST_P(ImportRunTest, ACancelledImportLeavesBothFilesAsTheyWere) {
    AddRecord("张先生", "李小姐", "13800138000", "旧地址");
    const QStringList before = Records();
    const QStringList history = m_data.Column(kHistory, HistoryTable::kKey);
    Sheet sheet{{"新郎", "新娘", "电话"}};
    for (int i = 0; i < 1000; ++i)
        sheet.append({"新郎" + QString::number(i), "新娘", QString::number(13900000000LL + i)});
    KnownRecords known;
    ASSERT_TRUE(known.Read(m_db));
    const ImportPlan::Plan plan = ImportPlan::Make(sheet, {HeaderMapping::Map(sheet.first())}, known);
    qsizetype asked = 0;
    // `goOn` answers false once 600 rows are done, so Write returns -1 and asks no further.
    EXPECT_EQ(Write(plan, [&](qsizetype done) { return (asked = done) < 600; }), -1);
    EXPECT_EQ(asked, 600);
    // Neither records nor history rows changed, so the rows written before the stop are gone too.
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(m_data.Column(kHistory, HistoryTable::kKey), history);
    ExpectMirrorInStep();
}

TEST_P(ImportRunTest, UndoRemovesWhatWasAddedAndPutsMergedRecordsBack) {
    AddRecord("张先生", "李小姐", "13800138000", "旧地址");
    AddRecord("孙悟空", "白骨精", "13100131000", "花果山");
    const QStringList before = Records();
    ASSERT_EQ(Write(Plan("customers-gbk.csv", Duplicates::Merge)), 1);
    ASSERT_NE(Records(), before);
    ASSERT_EQ(Undo(), 1) << m_db.LastError().reason.toStdString();
    // Undo removes the added records and gives the merged one back its old values.
    EXPECT_EQ(Records(), before);
    ExpectMirrorInStep();
    // The undone import is no longer the last one to undo.
    EXPECT_EQ(Undo(), 0) << "an import is undone once";
}

TEST_P(ImportRunTest, UndoOfALargeImportRemovesEveryRecordItAdded) {
    Sheet sheet{{"新郎", "新娘", "电话"}};
    for (int i = 0; i < 1200; ++i)
        sheet.append({"新郎" + QString::number(i), "新娘", QString::number(13900000000LL + i)});
    KnownRecords known;
    ASSERT_TRUE(known.Read(m_db));
    ASSERT_EQ(Write(ImportPlan::Make(sheet, {HeaderMapping::Map(sheet.first())}, known)), 1);
    EXPECT_EQ(Column(CustomerTable::kIdColumn).size(), 1200);
    // Added after the import, not by it: it is the only record the undo leaves.
    const QString added = AddRecord("后来", "加的", "13500135000", "-");
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(Column(CustomerTable::kIdColumn), QStringList{added});
    ExpectMirrorInStep();
}

} // namespace
