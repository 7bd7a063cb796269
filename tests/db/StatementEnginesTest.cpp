// Statements of the program's dialect on both engines: the shapes that once went wrong on one of
// them, what is refused with a reason, and every statement the program issues.
#include "db/core/CustomerTable.h"
#include "db/DataSourceOpen.h"
#include "db/core/StatementParser.h"
#include "db/core/StaticResultSet.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

class StatementEnginesTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        for (const QString groom : {"甲", "乙", "丙"})
            db.AddRecord({"新郎姓名", "套系名称"}, {groom, groom == "乙" ? "豪华套系" : "经典套系"});
        QString error;
        connection = OpenDataSource(db.Source(), &error);
        ASSERT_TRUE(connection) << error.toStdString();
    }

    // The texts of `column` in the rows `statement` reads; fails the test when it is refused.
    QStringList Read(const QString& statement, const QString& column, const QStringList& params = {}) {
        const std::unique_ptr<StaticResultSet> rows = connection->Query(statement, params);
        EXPECT_TRUE(rows) << statement.toStdString() << ": " << connection->LastError().toStdString();
        QStringList texts;
        for (QString text; rows && !rows->Eof(); rows->MoveNext()) {
            EXPECT_TRUE(rows->FieldText(column, &text)) << rows->LastError().toStdString();
            texts.append(text);
        }
        return texts;
    }

    EngineDatabase db{GetParam()};
    std::unique_ptr<DbConnection> connection;
};

INSTANTIATE_TEST_SUITE_P(Engines, StatementEnginesTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

// A comment hid the limit (and a ? in it counted as a parameter on one engine only): a statement
// with a comment is refused, saying why, instead of reading something else than it says.
TEST_P(StatementEnginesTest, AStatementWithACommentIsRefused) {
    const struct {
        const char* statement;
        QStringList params;
    } cases[] = {
        {"SELECT TOP 1 * FROM 列表 ORDER BY 编号 -- first", {}},
        {"SELECT * FROM 列表 /* ? */ WHERE 编号 = ?", {"1"}},
        {"SELECT * FROM 列表 WHERE 编号 = ? -- ?", {"1"}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(connection->Query(QString::fromUtf8(c.statement), c.params)) << c.statement;
        EXPECT_TRUE(connection->LastError().contains("comment")) << connection->LastError().toStdString();
        EXPECT_FALSE(connection->Execute(QString::fromUtf8(c.statement), c.params)) << c.statement;
    }
    EXPECT_FALSE(connection->Execute("DELETE FROM 列表 -- WHERE 编号 = 1"));
    EXPECT_EQ(Read("SELECT * FROM 列表 ORDER BY 编号", "新郎姓名"), (QStringList{"甲", "乙", "丙"}));
}

TEST_P(StatementEnginesTest, CountsAndDistinctValuesAreRead) {
    EXPECT_EQ(Read("SELECT count(*) AS n FROM 列表", "n"), QStringList{"3"});
    EXPECT_EQ(Read("SELECT count(*) AS n FROM 列表 WHERE 套系名称 = ?", "n", {"经典套系"}), QStringList{"2"});
    EXPECT_EQ(Read("SELECT DISTINCT 套系名称 FROM 列表 ORDER BY 套系名称", "套系名称"),
              (QStringList{"经典套系", "豪华套系"}));
}

// A name in brackets is the table of that name on both engines, and rows added through such a
// result set reach it.
TEST_P(StatementEnginesTest, ATableNamedInBracketsIsRead) {
    const std::unique_ptr<StaticResultSet> rows =
        connection->Query("SELECT TOP 1 * FROM [列表] ORDER BY 编号");
    ASSERT_TRUE(rows) << connection->LastError().toStdString();
    EXPECT_EQ(rows->RecordCount(), 1);
    ASSERT_TRUE(rows->AddNew({"新郎姓名"}, {"丁"})) << rows->LastError().toStdString();
    EXPECT_EQ(db.Column("SELECT * FROM 列表 ORDER BY 编号", "新郎姓名"),
              (QStringList{"甲", "乙", "丙", "丁"}));
}

// A text that reads like a FROM is a text: the statement reads no table.
TEST_P(StatementEnginesTest, ASelectWithoutATableReadsItsValues) {
    const std::unique_ptr<StaticResultSet> rows =
        connection->Query("SELECT 'from here' AS t, ? AS p", {"值"});
    ASSERT_TRUE(rows) << connection->LastError().toStdString();
    EXPECT_EQ(rows->Table(), "");
    QString text;
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_TRUE(rows->FieldText("t", &text));
    EXPECT_EQ(text, "from here");
    EXPECT_TRUE(rows->FieldText("p", &text));
    EXPECT_EQ(text, "值");
}

// A statement the program issues, where, and values of the kind it passes.
struct Issued {
    const char* where;
    QString statement;
    QStringList params;
    bool serverOnly = false;
};

QString RecordColumns() {
    return CustomerTable::ColumnNames().join(',');
}

// Every statement text the program issues through the connection layer, as it writes it; the
// query panel's statements, which it builds from the conditions, QueryEnginesTest runs.
const QList<Issued>& ProgramStatements() {
    static const QList<Issued> statements = {
        {"RecordListSync", "SELECT * FROM 列表 WHERE 编号 >= ? AND 编号 <= ?", {"1", "3"}},
        {"RecordPanel", "SELECT * FROM 列表 WHERE 编号 = ?", {"1"}},
        {"RecordPanel", "SELECT * FROM 接待小姐", {}},
        {"RecordPanel", "SELECT * FROM 套系名称", {}},
        {"RecordPanel", "SELECT TOP 1 * FROM 接待小姐", {}},
        {"RecordPanel", "SELECT TOP 1 * FROM 套系名称", {}},
        {"RecordPanel", "SELECT top 1 * FROM 列表", {}},
        {"LoginDlg, UserPage, DbTool", "SELECT * FROM admin WHERE 用户名 = ?", {"admin"}},
        {"UserPage", "SELECT * FROM admin", {}},
        {"UserPage", "SELECT * FROM admin WHERE 用户名 <> ?", {"admin"}},
        {"NameListBox, NameListPage", "SELECT * FROM 接待小姐 WHERE 小姐名字 = ?", {"王小姐"}},
        {"NameListPage", "SELECT * FROM 套系名称 WHERE 套系名称 = ?", {"经典套系"}},
        {"SystemParamPage, MirrorRefresh, AddressLabels, DbTool", "SELECT * FROM 系统设置", {}},
        {"RecordReader", "SELECT TOP 500 " + RecordColumns() + " FROM 列表 ORDER BY 编号", {}},
        {"RecordReader",
         "SELECT TOP 500 " + RecordColumns() + " FROM 列表 WHERE 编号 > ? ORDER BY 编号",
         {"1"}},
        {"RecordReader", "SELECT " + RecordColumns() + " FROM 列表 WHERE 编号 = ?", {"2"}},
        {"DataTransfer", "SELECT \"id\" FROM \"接待小姐\"", {}},
        {"DataTransfer", "SELECT \"id\", \"小姐名字\" FROM \"接待小姐\" ORDER BY \"id\"", {}},
        {"ServerData",
         "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()",
         {},
         true},
        {"ServerCommands",
         "SELECT format('GRANT %I TO %I', CAST(? AS text), CAST(? AS text)) AS statement",
         {"lumestra_desks", "前台"},
         true},
        {"UserPage", "DELETE FROM admin WHERE 用户名 = ?", {"前台"}},
        {"NameListPage", "DELETE FROM 接待小姐 WHERE id = ?", {"99"}},
        {"ListFillDlg", "DELETE FROM 列表 WHERE 编号 = ?", {"3"}},
        {"DbTool", "UPDATE admin SET 密码 = ? WHERE 用户名 = ?", {"x", "nobody"}},
        {"Schema", "INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES (?, '1')", {"/镜像/"}},
        {"Schema", "INSERT INTO 接待小姐 (小姐名字) VALUES (?)", {"李小姐"}},
        {"Schema", "INSERT INTO 套系名称 (套系名称) VALUES (?)", {"豪华套系"}},
        {"Schema", "INSERT INTO admin (用户名, 密码) VALUES (?, ?)", {"前台", "x"}},
        {"Seeder", "INSERT INTO 列表 (新郎姓名,家庭地址) VALUES (?,?)", {"张伟", "天河区"}},
        {"DataTransfer",
         "INSERT INTO \"接待小姐\" (\"id\",\"小姐名字\") VALUES (?,?),(?,?)",
         {"97", "甲", "98", "乙"}},
        {"DataTransfer", "DELETE FROM \"套系名称\"", {}},
    };
    return statements;
}

TEST_P(StatementEnginesTest, EveryStatementOfTheProgramRuns) {
    for (const Issued& issued : ProgramStatements()) {
        if (issued.serverOnly && GetParam() == Engine::File)
            continue;
        QString error;
        const std::optional<Sql::Statement> statement =
            StatementParser::Parse(issued.statement, issued.params, &error);
        ASSERT_TRUE(statement) << issued.where << ": " << error.toStdString();
        const bool ran = statement->kind == Sql::Statement::Kind::Select
                             ? connection->Query(*statement) != nullptr
                             : connection->Execute(*statement);
        EXPECT_TRUE(ran) << issued.where << ": " << issued.statement.toStdString() << ": "
                         << connection->LastError().toStdString();
    }
    EXPECT_EQ(Read("SELECT * FROM 列表 ORDER BY 编号", "新郎姓名"), (QStringList{"甲", "乙", "张伟"}));
    EXPECT_EQ(Read("SELECT * FROM 接待小姐 ORDER BY id", "小姐名字"),
              (QStringList{"王小姐", "李小姐", "甲", "乙"}));
    EXPECT_EQ(Read("SELECT * FROM admin ORDER BY 用户名", "用户名"), (QStringList{"admin", "前台"}));
    EXPECT_TRUE(Read("SELECT * FROM 套系名称", "套系名称").isEmpty());
}

} // namespace
