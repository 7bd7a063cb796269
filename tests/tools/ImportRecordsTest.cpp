// lumestra-db import-records run as an IT person runs it: the real program on the database file or
// the server, its counts, its exit code and the records it leaves.

#include "db/core/CustomerTable.h"
#include "import/ImportData.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

namespace {

// Reads the 新郎姓名 column of every record, ordered by the id column, so each test can compare the
// stored names in the order the rows were written.
const QString kGrooms = "SELECT 新郎姓名 FROM " + CustomerTable::kTable + " ORDER BY " + CustomerTable::kIdColumn;

// Parameterized on the engine: every TEST_P below runs once against a database file and once
// against a server, each time with a fresh EngineDatabase.
class ImportRecordsTest : public testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        // An empty Unavailable() text means the engine's database could be prepared; otherwise the
        // test is skipped with that text as the reason.
        if (!m_data.Unavailable().isEmpty())
            GTEST_SKIP() << m_data.Unavailable().toStdString();
    }
    // Puts the command, the program folder and the data file first, then appends any extra
    // options, and passes the engine's server source so the same call works on both engines.
    ToolResult Import(const QString& file, const QStringList& options = {}) {
        return RunTool(QStringList{"import-records", "--dir", m_data.Files().ProgramDir(), "--file", ImportData(file)} +
                           options,
                       {}, std::nullopt, m_data.Source().server);
    }
    QStringList Grooms() const { return m_data.Column(kGrooms, "新郎姓名"); }

    // Built from GetParam() when the fixture is constructed, so each test starts with its own
    // empty database.
    EngineDatabase m_data{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Engines, ImportRecordsTest, testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

TEST_P(ImportRecordsTest, ImportsTheSheetAndPrintsTheCounts) {
    const ToolResult result = Import("customers-gbk.csv");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("new 3, merged 0, skipped 0, errors 0\n")) << result.out.toStdString();
    EXPECT_EQ(Grooms(), (QStringList{"张伟", "王强", "陈明"}));
}

TEST_P(ImportRecordsTest, SkipsTheCouplesAlreadyThere) {
    // A second import of the same sheet must report all three couples as skipped, and the row
    // count staying at 3 shows that nothing was duplicated.
    ASSERT_EQ(Import("customers-gbk.csv").exitCode, 0);
    const ToolResult again = Import("customers-gbk.csv");
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.startsWith("new 0, merged 0, skipped 3, errors 0\n")) << again.out.toStdString();
    EXPECT_EQ(Grooms().size(), 3);
}

TEST_P(ImportRecordsTest, AValueThatCannotBeReadFailsWithNothingWritten) {
    const ToolResult result = Import("customers-utf8-bom.csv");
    // A single unreadable value fails the whole run: no row is stored, even from valid rows, and
    // stderr points to --skip-bad.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains("errors 4")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("row 3, column 4 (Wedding Date): \"2025-13-40\" cannot be read"))
        << result.out.toStdString();
    EXPECT_TRUE(result.err.contains("--skip-bad")) << result.err.toStdString();
    EXPECT_TRUE(Grooms().isEmpty());
}

TEST_P(ImportRecordsTest, SkipBadLeavesTheRowOut) {
    // The same file with --skip-bad stores only the one good row and still reports 4 errors, yet
    // exits 0.
    const ToolResult result = Import("customers-utf8-bom.csv", {"--skip-bad"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("new 1, merged 0, skipped 0, errors 4\n")) << result.out.toStdString();
    EXPECT_EQ(Grooms(), QStringList{"周杰"});
}

TEST_P(ImportRecordsTest, ADryRunCountsAndWritesNothing) {
    // --dry-run prints the counts a real import would give (2 new) while the table stays empty.
    const ToolResult result = Import("customers.xlsx", {"--dry-run"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("new 2, merged 0, skipped 0, errors 0\n")) << result.out.toStdString();
    EXPECT_TRUE(Grooms().isEmpty());
}

TEST_P(ImportRecordsTest, AWrongEncodingIsRefused) {
    const ToolResult result = Import("customers-gbk.csv", {"--encoding", "UTF-8"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("UTF-8")) << result.err.toStdString();
    // Getting exactly three names after this run also shows that the refused UTF-8 run wrote
    // nothing.
    EXPECT_EQ(Import("customers-gbk.csv", {"--encoding", "GB18030"}).exitCode, 0);
    EXPECT_EQ(Grooms(), (QStringList{"张伟", "王强", "陈明"}));
}

TEST(ImportRecords, NeedsAFile) {
    // A plain TEST with no engine or database: without --file the tool exits 2.
    EXPECT_EQ(RunTool({"import-records"}).exitCode, 2);
}

} // namespace
