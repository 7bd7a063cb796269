// The database tool on a PostgreSQL server the test run started: the real program, its exit code,
// the server's tables and the files it reads and writes.

#include "db/AccessDb.h"
#include "db/CustomerTable.h"
#include "db/PgConnection.h"
#include "db/SqlConnection.h"
#include "support/Files.h"
#include "support/PgTestServer.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"
#include "tools/ToolProcess.h"
#include "users/PasswordHash.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ServerCommandsTest : public PgDatabaseTest {
  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_server.Open(m_db->ConnectionText())) << m_server.LastError().toStdString();
    }

    ToolResult Run(const QStringList& arguments, const std::optional<QByteArray>& password = std::nullopt) {
        return RunTool(arguments, {}, password, m_db->ConnectionText());
    }
    TableRows FileRows(const QString& path) {
        SqlConnection file;
        EXPECT_TRUE(file.Open(path, DatabasePassword())) << file.LastError().toStdString();
        return ReadTableRows(file);
    }
    QStringList ServerTables() {
        PgTestClient client(m_db->ConnectionText());
        const auto rows = client.Query("SELECT table_name FROM information_schema.tables "
                                       "WHERE table_schema = current_schema() ORDER BY table_name");
        EXPECT_TRUE(rows) << client.Error().toStdString();
        QStringList names;
        for (const QStringList& row : rows.value_or(QList<QStringList>{}))
            names.append(row.first());
        return names;
    }

    PgConnection m_server;
    QTemporaryDir m_files;
};

// The five tables with the delivered rows: no mirror folder, the first receptionist and package,
// the first user with the password given; a second create changes nothing.
TEST_F(ServerCommandsTest, CreateMakesTheTablesWithTheDeliveredRowsOnce) {
    const QString passwordFile = m_files.filePath("first-user");
    WriteFile(passwordFile, "店长密码\n");

    const ToolResult created = Run({"create", "--user", "店长", "--password-file", passwordFile});

    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains("Created the customer tables")) << created.out.toStdString();
    TableRows rows = ReadTableRows(m_server);
    ASSERT_EQ(rows.value("admin").size(), 1);
    EXPECT_EQ(rows["admin"][0][0], "店长");
    EXPECT_TRUE(VerifyPassword("店长密码", rows["admin"][0][1]));
    rows.remove("admin");
    EXPECT_EQ(rows, (TableRows{{CustomerTable::kTable, {}},
                               {"接待小姐", {{"1", "王小姐"}}},
                               {"套系名称", {{"1", "经典套系"}}},
                               {"系统设置", {{"", "1"}}}}));

    const TableRows before = ReadTableRows(m_server);
    const ToolResult again = Run({"create", "--password-file", passwordFile});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains("already holds the customer tables")) << again.err.toStdString();
    EXPECT_EQ(ReadTableRows(m_server), before);
}

// File -> server -> file: every table row for row, keys (with their gaps) kept, texts that look
// like SQL kept as typed; the exported file is private and opens as the program's database; the
// server numbers a new record after the largest key it took.
TEST_F(ServerCommandsTest, ImportAndExportKeepEveryRowAndKey) {
    TestDatabase studio;
    ASSERT_EQ(RunTool({"seed", "--dir", studio.ProgramDir(), "--count", "700"}).exitCode, 0);
    studio.Exec(studio.DbPath(), "DELETE FROM 列表 WHERE 编号 IN (3, 500, 700)");
    studio.AddRecord(studio.DbPath(), {"新郎姓名", "家庭地址", "备注"}, {"O'Brien ?", "$1 -- true", ""});
    studio.Exec(studio.DbPath(), "INSERT INTO admin (用户名, 密码) VALUES ('前台', 'x')");
    studio.Exec(studio.DbPath(), "INSERT INTO 接待小姐 (id, 小姐名字) VALUES (9, '李小姐')");
    const TableRows original = FileRows(studio.DbPath());
    ASSERT_EQ(original[CustomerTable::kTable].size(), 698);

    const ToolResult imported = Run({"import", "--file", studio.DbPath()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains("Imported 698 customer records")) << imported.out.toStdString();
    EXPECT_EQ(ReadTableRows(m_server), original);

    const QString exported = m_files.filePath("导出.gmd");
    const ToolResult written = Run({"export", "--file", exported});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(FileRows(exported), original);
    EXPECT_EQ(FileMode(exported), 0600);
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"导出.gmd"});

    const auto record = m_server.InsertRow(CustomerTable::kTable, {"新郎姓名"}, {"新"}, std::nullopt);
    ASSERT_TRUE(record) << m_server.LastError().toStdString();
    EXPECT_EQ(*record, 702);
    const auto receptionist = m_server.InsertRow("接待小姐", {"小姐名字"}, {"陈小姐"}, std::nullopt);
    ASSERT_TRUE(receptionist) << m_server.LastError().toStdString();
    EXPECT_EQ(*receptionist, 10);
}

// An export never writes over a file that is there.
TEST_F(ServerCommandsTest, ExportLeavesAnExistingFileAlone) {
    ASSERT_EQ(Run({"create"}).exitCode, 0);
    const QString existing = m_files.filePath("旧.gmd");
    WriteFile(existing, "earlier backup");

    const ToolResult result = Run({"export", "--file", existing});

    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.err.contains("already exists")) << result.err.toStdString();
    EXPECT_EQ(ReadAll(existing), "earlier backup");
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"旧.gmd"});
}

// The server ends the import's session in the middle of its transaction (it allows no pause
// within one): the import fails with the engine's text and leaves no table behind, none of its
// later statements having run on a new connection of their own.
TEST_F(ServerCommandsTest, AnImportWhoseConnectionIsLostChangesNothing) {
    TestDatabase studio;
    ASSERT_EQ(RunTool({"seed", "--dir", studio.ProgramDir(), "--count", "5000"}).exitCode, 0);

    const ToolResult result =
        RunTool({"import", "--file", studio.DbPath()}, {}, std::nullopt,
                m_db->ConnectionText() + "&options=-c%20idle_in_transaction_session_timeout%3D1");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("connection")) << result.err.toStdString(); // the engine's text
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ServerTables(), QStringList{});
}

struct Refusal {
    const char* name;
    bool createFirst;
    QByteArray filePassword;
    int exitCode;
    QString error;
    QString fileChange; // SQL run on the studio's file first
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class ImportRefused : public ServerCommandsTest, public ::testing::WithParamInterface<Refusal> {};

// An import that cannot go ahead says why and leaves the server as it was, to the last table.
TEST_P(ImportRefused, AndTheServerStaysAsItWas) {
    TestDatabase studio;
    ASSERT_EQ(RunTool({"seed", "--dir", studio.ProgramDir(), "--count", "50"}).exitCode, 0);
    if (!GetParam().fileChange.isEmpty())
        studio.Exec(studio.DbPath(), GetParam().fileChange);
    if (GetParam().createFirst) {
        ASSERT_EQ(Run({"create"}).exitCode, 0);
    }
    const QStringList tables = ServerTables();
    const TableRows rows = GetParam().createFirst ? ReadTableRows(m_server) : TableRows{};

    const ToolResult result = Run({"import", "--file", studio.DbPath()}, GetParam().filePassword);

    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_TRUE(result.err.contains(GetParam().error)) << result.err.toStdString();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ServerTables(), tables);
    if (GetParam().createFirst) {
        EXPECT_EQ(ReadTableRows(m_server), rows);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefused,
    ::testing::Values(
        Refusal{"IntoAServerThatHasTheTables", true, "kestra207", 3, "already holds the customer tables", {}},
        Refusal{"WithAWrongFilePassword", false, "not-the-password", 1, "Cannot open", {}},
        // The file engine keeps any text in a number column, the
        // server none: the tables made for the import go with
        // the rows already written.
        Refusal{"WhenARowCannotBeWritten", false, "kestra207", 1, "Cannot write 列表",
                "UPDATE 列表 SET 套系金额 = '12a' WHERE 编号 = 40"},
        // The server would cut the name at the zero byte ("李").
        Refusal{"WhenATextHoldsAZeroByte", false, "kestra207", 1,
                "编号 40 holds in 新郎姓名 a text the server cannot store exactly",
                "UPDATE 列表 SET 新郎姓名 = CAST(X'E69D8E00E6988E' AS TEXT) WHERE 编号 = 40"},
        // GBK bytes ("李明") would arrive as replacement characters.
        Refusal{"WhenATextIsNotUtf8", false, "kestra207", 1,
                "编号 41 holds in 家庭地址 a text the server cannot store exactly",
                "UPDATE 列表 SET 家庭地址 = CAST(X'C0EEC3F7' AS TEXT) WHERE 编号 = 41"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
