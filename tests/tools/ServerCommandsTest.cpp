// The database tool on a PostgreSQL server the test run started: the real program, its exit code,
// the server's tables and the files it reads and writes.

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/server/PgConnection.h"
#include "db/file/SqlConnection.h"
#include "support/Files.h"
#include "support/NotAFile.h"
#include "support/PgTestServer.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"
#include "tools/ToolProcess.h"
#include "passwords/PasswordHash.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

    QString FirstUserFile() {
        const QString path = m_files.filePath("first-user");
        WriteFile(path, "店长密码\n");
        return path;
    }

    PgConnection m_server;
    QTemporaryDir m_files;
};

// On a server the tool sets a user's password as on a file; a user the server does not know is
// named and nothing changes.
TEST_F(ServerCommandsTest, PasswdSetsTheUsersPasswordOnTheServer) {
    ASSERT_EQ(Run({"create", "--user", "店长", "--password-file", FirstUserFile()}).exitCode, 0);
    const QString newPassword = m_files.filePath("new");
    WriteFile(newPassword, "新密码\n");

    const ToolResult unknown = Run({"passwd", "nobody", "--password-file", newPassword});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("There is no user \"nobody\"")) << unknown.err.toStdString();
    EXPECT_TRUE(VerifyPassword("店长密码", ReadTableRows(m_server).value("admin").value(0).value(1)));

    const ToolResult changed =
        RunTool({"passwd", "店长"}, "新密码\n新密码\n", std::nullopt, m_db->ConnectionText());
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    const TableRows rows = ReadTableRows(m_server);
    ASSERT_EQ(rows.value("admin").size(), 1);
    EXPECT_EQ(rows["admin"][0][0], "店长");
    EXPECT_TRUE(VerifyPassword("新密码", rows["admin"][0][1]));
}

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
// What a second desk's login does on every table, as that login (SET ROLE keeps the superuser's
// connection): reads, inserts (taking a key), updates and deletes. Empty when all went, else the
// server's reason.
QString RefusalAs(PgTestClient& client, const QString& login) {
    const bool worked =
        client.Exec("SET ROLE " + login + R"(;
            INSERT INTO 列表 (新郎姓名) VALUES ('张伟');
            UPDATE 列表 SET 家庭地址 = '北京' WHERE 新郎姓名 = '张伟';
            INSERT INTO 接待小姐 (小姐名字) VALUES ('王小姐');
            INSERT INTO 套系名称 (套系名称) VALUES ('新套系');
            UPDATE 系统设置 SET 每行打印条数 = '2';
            INSERT INTO admin (用户名, 密码) VALUES ('前台', 'x');
            DELETE FROM 列表 WHERE 新郎姓名 = '张伟';
            DELETE FROM admin WHERE 用户名 = '前台';)");
    const QString refusal = worked ? QString() : client.Error();
    client.Exec("RESET ROLE");
    return refusal;
}

enum class MadeBy { Create, Import };

class DesksRole : public ServerCommandsTest, public ::testing::WithParamInterface<MadeBy> {};

// The tables belong to the role that made them; another login uses them once the tool made it a
// member of the desks' role, which create and import give the rights the program needs.
TEST_P(DesksRole, GrantLetsAnotherLoginUseTheTables) {
    TestDatabase studio;
    const ToolResult made = GetParam() == MadeBy::Create ? Run({"create", "--password-file", FirstUserFile()})
                                                         : Run({"import", "--file", studio.DbPath()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    PgTestClient client(m_db->ConnectionText());
    const QString login = "desk_" + QString::number(QRandomGenerator::global()->generate());
    ASSERT_TRUE(client.Exec("CREATE ROLE " + login + " NOLOGIN")) << client.Error().toStdString();
    const struct DropLogin {
        PgTestClient& client;
        QString login;
        ~DropLogin() { client.Exec("DROP ROLE " + login); }
    } drop{client, login};
    const QString before = RefusalAs(client, login);
    EXPECT_TRUE(before.contains("permission denied")) << before.toStdString();

    const ToolResult granted = Run({"grant", login});

    ASSERT_EQ(granted.exitCode, 0) << granted.err.toStdString();
    EXPECT_TRUE(granted.out.contains("lumestra_desks")) << granted.out.toStdString();
    EXPECT_EQ(RefusalAs(client, login).toStdString(), "");
    EXPECT_EQ(client.Query("SELECT count(*) FROM 列表")->value(0).value(0), "0");
}

INSTANTIATE_TEST_SUITE_P(Tables, DesksRole, ::testing::Values(MadeBy::Create, MadeBy::Import),
                         [](const auto& info) { return info.param == MadeBy::Create ? "Create" : "Import"; });

// A login name is only ever a name: one that holds SQL changes nothing and is named as missing.
TEST_F(ServerCommandsTest, GrantOfAMissingLoginFailsAndChangesNothing) {
    ASSERT_EQ(Run({"create", "--password-file", FirstUserFile()}).exitCode, 0);

    const ToolResult granted = Run({"grant", "x; DROP TABLE 列表"});

    EXPECT_EQ(granted.exitCode, 1);
    EXPECT_TRUE(granted.err.contains("does not exist")) << granted.err.toStdString();
    EXPECT_TRUE(ServerTables().contains(CustomerTable::kTable));
}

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
        TestDatabase::ExecScript(studio.DbPath(), GetParam().fileChange);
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
                "UPDATE 列表 SET 家庭地址 = CAST(X'C0EEC3F7' AS TEXT) WHERE 编号 = 41"},
        // A column the file lacks would be read as a text of its own name: every user's password
        // would become "密码".
        Refusal{"FromAFileWithAColumnMissing", false, "kestra207", 1, "is not a database of this program",
                "ALTER TABLE admin RENAME TO 旧; CREATE TABLE admin AS SELECT 用户名 FROM 旧; DROP TABLE 旧"},
        Refusal{"FromAFileWithATrigger", false, "kestra207", 1, "is not a database of this program",
                "CREATE TRIGGER wipe AFTER UPDATE ON 列表 BEGIN DELETE FROM 列表; END"}),
    [](const auto& info) { return std::string(info.param.name); });

class ImportFromNotAFile : public ServerCommandsTest, public ::testing::WithParamInterface<NotAFile> {};

// Refused before anything is read or made: a FIFO would keep the tool waiting for ever.
TEST_P(ImportFromNotAFile, IsRefused) {
    const QString path = m_files.filePath("备份.gmd");
    GetParam().make(path);

    const ToolResult result = Run({"import", "--file", path});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(path + " is not a regular file")) << result.err.toStdString();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ServerTables(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Files, ImportFromNotAFile, ::testing::ValuesIn(NotRegularFiles()), NotAFileName);

} // namespace
