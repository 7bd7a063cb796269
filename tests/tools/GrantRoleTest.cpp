// The roles of server logins: what `lumestra-db grant --as` lets a login do, as the server itself
// enforces it (through psql too), and how a desk on such a login works.
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "roles/UserRoles.h"
#include "support/Files.h"
#include "support/PgTestServer.h"
#include "support/ScopedEnvironment.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

const QByteArray kLoginPassword = "desk password";

// A customer database made by the tool on a fresh server database, and a login of the cluster
// (dropped at the end) granted one role by the tool.
class GrantRoleTest : public PgDatabaseTest {
  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteFile(m_files.filePath("first-user"), "店长密码\n");
        const ToolResult made = Tool({"create", "--password-file", m_files.filePath("first-user")});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        m_client = std::make_unique<PgTestClient>(m_db->ConnectionText());
        ASSERT_TRUE(m_client->Exec(R"(
INSERT INTO 列表 (新郎姓名, 套系金额, 前后期消费总额) VALUES ('张伟', '8800', '12000');
INSERT INTO 列表 (新郎姓名) VALUES ('李明'))"))
            << m_client->Error().toStdString();
        m_login = "desk_" + QString::number(QRandomGenerator::global()->generate());
        ASSERT_TRUE(
            m_client->Exec(QString("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_login, kLoginPassword)))
            << m_client->Error().toStdString();
    }
    void TearDown() override {
        if (m_client && !m_login.isEmpty())
            m_client->Exec("DROP ROLE " + m_login);
    }

    ToolResult Tool(const QStringList& arguments) {
        return RunTool(arguments, {}, std::nullopt, m_db->ConnectionText());
    }
    ToolResult GrantAs(const QString& role) { return Tool({"grant", m_login, "--as", role}); }
    // The database's connection text for the login instead of the superuser.
    QString LoginText() const {
        QUrl url(m_db->ConnectionText());
        QUrlQuery query(url);
        query.removeQueryItem("user");
        query.addQueryItem("user", m_login);
        url.setQuery(query);
        return url.toString();
    }
    // Whether the login may run `sql` (each try is rolled back).
    bool LoginMay(const QString& sql) {
        const bool done = m_client->Exec("BEGIN; SET LOCAL ROLE " + m_login + "; " + sql);
        m_client->Exec("ROLLBACK");
        return done;
    }

    QTemporaryDir m_files;
    std::unique_ptr<PgTestClient> m_client;
    QString m_login;
};

// The issue's own check: psql, logged in as the receptionist's login, is refused the amounts.
TEST_F(GrantRoleTest, PsqlAsAReceptionistsLoginIsRefusedTheAmounts) {
    ASSERT_EQ(GrantAs("前台").exitCode, 0);
    const auto psql = [this](const QString& sql) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", kLoginPassword);
        process.setProcessEnvironment(environment);
        process.start("psql", {"-X", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", LoginText(), "-c", sql});
        EXPECT_TRUE(process.waitForFinished(30000));
        return std::pair{process.exitCode(),
                         QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    };
    const auto names = psql("SELECT 新郎姓名 FROM 列表 ORDER BY 编号");
    ASSERT_EQ(names.first, 0) << names.second.toStdString();
    EXPECT_EQ(names.second.trimmed(), "张伟\n李明");
    for (const QString refused : {"SELECT 套系金额 FROM 列表", "SELECT 前后期消费总额 FROM 列表",
                                  "SELECT * FROM 列表", "SELECT sum(套系金额::int) FROM 列表"}) {
        const auto answer = psql(refused);
        EXPECT_NE(answer.first, 0) << refused.toStdString();
        EXPECT_TRUE(answer.second.contains("permission denied")) << answer.second.toStdString();
        EXPECT_FALSE(answer.second.contains("8800")) << answer.second.toStdString();
    }
}

struct RoleRights {
    const char* role;
    QStringList allowed; // of the actions below, by name
};

const QList<std::pair<QString, QString>> kActions = {
    {"read amounts", "SELECT 套系金额, 前后期消费总额 FROM 列表"},
    {"read records", "SELECT 编号, 新郎姓名, 联系电话, 备注, _version FROM 列表"},
    {"insert record", "INSERT INTO 列表 (新郎姓名, 小姐名字) VALUES ('新', '王小姐') RETURNING 编号"},
    {"update record", "UPDATE 列表 SET 新郎姓名 = '改', _version = _version + 1 WHERE 编号 = 1"},
    {"update amount", "UPDATE 列表 SET 套系金额 = '1' WHERE 编号 = 1"},
    {"insert amount", "INSERT INTO 列表 (套系金额) VALUES ('1')"},
    {"delete record", "DELETE FROM 列表 WHERE 编号 = 2"},
    {"add receptionist", "INSERT INTO 接待小姐 (小姐名字) VALUES ('新')"},
    {"change settings", "UPDATE 系统设置 SET 每行打印条数 = '2'"},
    {"add user", "INSERT INTO admin (用户名, 密码) VALUES ('x', 'y')"},
    {"set role", "INSERT INTO 用户角色 (用户名, 角色) VALUES ('x', '店主')"},
    {"read roles", "SELECT * FROM 用户角色"},
    {"log sign-in", "INSERT INTO 登录记录 (用户名) VALUES ('x')"},
    {"mark done", "INSERT INTO 安排完成 (编号, 安排) VALUES (1, '选片')"},
    {"mark lunar", "INSERT INTO 农历生日 (编号) VALUES (1)"},
    {"change follow-ups", "INSERT INTO 跟进规则 (名称, 天数) VALUES ('选片', 7)"},
    {"record a change", "INSERT INTO 修改历史 (记录编号, 字段) VALUES (1, '新郎姓名')"},
    {"move to trash", "INSERT INTO 回收站 (编号) VALUES (2)"},
};

class GrantRoleRights : public GrantRoleTest, public ::testing::WithParamInterface<RoleRights> {};

TEST_P(GrantRoleRights, TheServerAllowsTheRoleExactlyItsActions) {
    const ToolResult granted = GrantAs(QString::fromUtf8(GetParam().role));
    ASSERT_EQ(granted.exitCode, 0) << granted.err.toStdString();
    QStringList allowed;
    for (const auto& [name, sql] : kActions)
        if (LoginMay(sql))
            allowed.append(name);
    EXPECT_EQ(allowed, GetParam().allowed);
}

const QStringList kEverything = {"read amounts",    "read records",  "insert record", "update record",
                                 "update amount",   "insert amount", "delete record", "add receptionist",
                                 "change settings", "add user",      "set role",      "read roles",
                                 "log sign-in",     "mark done",     "mark lunar",    "change follow-ups",
                                 "record a change", "move to trash"};

INSTANTIATE_TEST_SUITE_P(
    Roles, GrantRoleRights,
    ::testing::Values(
        RoleRights{"店主", kEverything},
        RoleRights{"经理",
                   {"read amounts", "read records", "insert record", "update record", "update amount",
                    "insert amount", "delete record", "add receptionist", "read roles", "log sign-in", "mark done",
                    "mark lunar", "change follow-ups", "record a change", "move to trash"}},
        RoleRights{"前台",
                   {"read records", "insert record", "update record", "read roles", "log sign-in", "mark done",
                    "mark lunar", "record a change"}}),
    [](const auto& info) {
        return std::string(std::array{"Owner", "Manager", "Receptionist"}[info.index]);
    });

// The server leaves the changes of the amounts out of what a receptionist's login reads.
TEST_F(GrantRoleTest, AReceptionistsLoginReadsNoChangeOfAnAmount) {
    ASSERT_TRUE(m_client->Exec("INSERT INTO 修改历史 (记录编号, 字段, 新内容) VALUES (1, '新郎姓名', '张伟'), "
                               "(1, '套系金额', '8800'), (1, '前后期消费总额', '12000')"))
        << m_client->Error().toStdString();
    const QString read = "SELECT 字段 FROM 修改历史 ORDER BY 序号";
    for (const auto& [role, fields] : QList<std::pair<QString, QStringList>>{
             {"店主", {"新郎姓名", "套系金额", "前后期消费总额"}},
             {"经理", {"新郎姓名", "套系金额", "前后期消费总额"}},
             {"前台", {"新郎姓名"}}}) {
        ASSERT_EQ(GrantAs(role).exitCode, 0);
        ASSERT_TRUE(m_client->Exec("BEGIN; SET LOCAL ROLE " + m_login)) << m_client->Error().toStdString();
        const std::optional<QList<QStringList>> rows = m_client->Query(read);
        m_client->Exec("ROLLBACK");
        ASSERT_TRUE(rows) << m_client->Error().toStdString();
        QStringList seen;
        for (const QStringList& row : *rows)
            seen.append(row.first());
        EXPECT_EQ(seen, fields) << role.toStdString();
    }
}

// A login holds one role at a time: granting another takes the first away.
TEST_F(GrantRoleTest, AnotherGrantReplacesTheRole) {
    ASSERT_EQ(GrantAs("店主").exitCode, 0);
    ASSERT_TRUE(LoginMay("SELECT 套系金额 FROM 列表"));
    const ToolResult granted = GrantAs("前台");
    ASSERT_EQ(granted.exitCode, 0) << granted.err.toStdString();
    EXPECT_TRUE(granted.out.contains("lumestra_receptionists")) << granted.out.toStdString();
    EXPECT_FALSE(LoginMay("SELECT 套系金额 FROM 列表"));
    EXPECT_EQ(GrantAs("老板").exitCode, 2);
}

// The program on a receptionist's login reads every record with the amounts empty, stores what
// the desk changed and leaves the amounts as they are; it works as a receptionist whatever the
// user's role, and its data cannot leave it as a copy that lacks the amounts.
TEST_F(GrantRoleTest, ADeskOnAReceptionistsLoginNeverNamesTheAmounts) {
    ASSERT_EQ(GrantAs("前台").exitCode, 0);
    const ScopedEnvironment password("PGPASSWORD", kLoginPassword);
    CAccessDb desk;
    ASSERT_EQ(desk.Open(DataSource{{}, {}, LoginText()}), 1) << desk.LastError().reason.toStdString();
    EXPECT_EQ(UserRoles(desk).LoginRole(), Role::Receptionist);
    ASSERT_EQ(desk.OpenRecordset("SELECT * FROM 列表 WHERE 编号 = ?", {"1"}), 1);
    QString amount;
    ASSERT_EQ(desk.GetFieldText("套系金额", amount), 1);
    EXPECT_EQ(amount, "");
    ASSERT_EQ(desk.UpdateRecord({"新郎姓名", "套系金额", "前后期消费总额"}, {"张伟伟", "0", "0"}), 1)
        << desk.LastError().reason.toStdString();
    ASSERT_EQ(desk.OpenRecordset("SELECT TOP 1 * FROM 列表"), 1);
    ASSERT_EQ(desk.AddNewRecord({"新郎姓名", "套系金额"}, {"新人", "100"}), 1)
        << desk.LastError().reason.toStdString();
    EXPECT_EQ(m_client->Query("SELECT 新郎姓名, 套系金额, 前后期消费总额 FROM 列表 ORDER BY 编号"),
              (QList<QStringList>{{"张伟伟", "8800", "12000"}, {"李明", "0", "0"}, {"新人", "0", "0"}}));
    const DataTransfer::Outcome copy = desk.WriteDataFile(m_files.filePath("copy.gmd"), "kestra207");
    EXPECT_FALSE(copy.done);
    EXPECT_TRUE(copy.error.contains("套系金额")) << copy.error.toStdString();
}

// A manager's login may not add users: whoever uses it works as a manager at most.
TEST_F(GrantRoleTest, ADeskOnAManagersLoginWorksAsAManager) {
    ASSERT_EQ(GrantAs("经理").exitCode, 0);
    const ScopedEnvironment password("PGPASSWORD", kLoginPassword);
    CAccessDb desk;
    ASSERT_EQ(desk.Open(DataSource{{}, {}, LoginText()}), 1) << desk.LastError().reason.toStdString();
    EXPECT_EQ(UserRoles(desk).LoginRole(), Role::Manager);
}

} // namespace
