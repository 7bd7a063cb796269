// The program's dialect read into statements and written for each engine, and what is refused.
#include "db/AccessDb.h"
#include "db/server/PgRenderer.h"
#include "db/file/SqliteRenderer.h"
#include "db/core/StatementParser.h"
#include "support/DbErrorLog.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// One case of the table below: a statement in the program's dialect, the count of parameters it is
// parsed with, and the exact text expected from the file engine's SqliteRenderer and from the
// server's PgRenderer.
struct Rendering {
    const char* statement;
    // The parse gets this many "x" values and refuses the statement unless the count equals its ?
    // marks; the values never reach the rendered text, which keeps ? or $n.
    int parameters;
    // For a SELECT this begins with the key column Query adds: _rowid_ when the rows are a table's
    // rows, NULL otherwise.
    const char* file;
    // Each ? becomes $1, $2, ... in the order it appears, and a ? inside a quoted text is left
    // alone; a SELECT begins with a key column and a version column.
    const char* server;
};

// The key a server table is written back by, as PgConnection reads it from the server.
std::optional<PgRenderer::RowKey> ServerKey(const Sql::Statement& statement) {
    // Counts, DISTINCT, grouped rows and selects with no table take this branch; their expected
    // texts start with NULL on the file and NULL, 0 on the server.
    if (!statement.ReadsTableRows())
        return std::nullopt;
    // Only 列表 is keyed by its own column here. In the expected texts the true flag goes with
    // reading "编号", _version, and the false one with "_rowid" and a constant 0, so a SELECT on
    // admin reads "_rowid", 0.
    return statement.table.text == "列表" ? PgRenderer::RowKey{"编号", true}
                                          : PgRenderer::RowKey{"_rowid", false};
}

// A statement as each engine runs it: a SELECT as a query, which reads its rows' keys first.
std::pair<QString, QString> Render(const Sql::Statement& statement) {
    // INSERT, UPDATE and DELETE go through Render, which adds no key columns, so their two texts
    // differ only in names, placeholders and LIKE.
    if (statement.kind != Sql::Statement::Kind::Select)
        return {SqliteRenderer().Render(statement), PgRenderer().Render(statement)};
    // Only the server's Query is handed the key; the file's Query takes the statement alone and
    // still writes _rowid_ or NULL.
    return {SqliteRenderer().Query(statement), PgRenderer().Query(statement, ServerKey(statement))};
}

} // namespace

// Each statement is parsed once and both texts come from that one parse. For example, "SELECT TOP
// 5 * FROM t;" loses its semicolon, TOP 5 becomes LIMIT 5 at the end, and the file reads _rowid_
// while the server reads "_rowid", 0.
TEST(Dialect, EachStatementIsWrittenForBothEngines) {
    // Across these cases: LIKE becomes ILIKE with ESCAPE '' only on the server, and true and false
    // become 1 and 0 only on the file. Bracketed names are double-quoted on the server, and a
    // doubled quote inside a name stays doubled there. FOR UPDATE is dropped on the file, keywords
    // are written in capitals, and an = gets a space on each side.
    const Rendering cases[] = {
        {"SELECT TOP 100 * FROM 列表 ORDER BY 编号", 0, "SELECT _rowid_, * FROM 列表 ORDER BY 编号 LIMIT 100",
         "SELECT \"编号\", _version, * FROM 列表 ORDER BY 编号 LIMIT 100"},
        {"SELECT top 1 * FROM 列表", 0, "SELECT _rowid_, * FROM 列表 LIMIT 1",
         "SELECT \"编号\", _version, * FROM 列表 LIMIT 1"},
        {"SELECT TOP 5 * FROM t;", 0, "SELECT _rowid_, * FROM t LIMIT 5",
         "SELECT \"_rowid\", 0, * FROM t LIMIT 5"},
        {"select * from admin where 用户名=?", 1, "SELECT _rowid_, * FROM admin WHERE 用户名 = ?",
         "SELECT \"_rowid\", 0, * FROM admin WHERE 用户名 = $1"},
        {"SELECT * FROM 列表 WHERE true AND 列表.家庭地址 LIKE ?", 1,
         "SELECT _rowid_, * FROM 列表 WHERE 1 AND 列表.家庭地址 LIKE ?",
         "SELECT \"编号\", _version, * FROM 列表 WHERE true AND 列表.家庭地址 ILIKE $1 ESCAPE ''"},
        {"SELECT * FROM t WHERE a = 'true' OR b = TRUE", 0,
         "SELECT _rowid_, * FROM t WHERE a = 'true' OR b = 1",
         "SELECT \"_rowid\", 0, * FROM t WHERE a = 'true' OR b = true"},
        // Bracketed and quoted names are the names as they stand, on both engines.
        {"SELECT TOP 1 * FROM [列表]", 0, "SELECT _rowid_, * FROM [列表] LIMIT 1",
         "SELECT \"编号\", _version, * FROM \"列表\" LIMIT 1"},
        {"SELECT [客户 列表].\"编号\" FROM [客户 列表]", 0,
         "SELECT _rowid_, [客户 列表].[编号] FROM [客户 列表]",
         "SELECT \"_rowid\", 0, \"客户 列表\".\"编号\" FROM \"客户 列表\""},
        // Rows that are no table's rows read no key.
        {"SELECT count(*) FROM 列表", 0, "SELECT NULL, count(*) FROM 列表",
         "SELECT NULL, 0, count(*) FROM 列表"},
        {"SELECT DISTINCT 套系名称 FROM 列表 ORDER BY 套系名称", 0,
         "SELECT DISTINCT NULL, 套系名称 FROM 列表 ORDER BY 套系名称",
         "SELECT DISTINCT NULL, 0, 套系名称 FROM 列表 ORDER BY 套系名称"},
        // Grouped rows read no key either, with or without an aggregate.
        {"SELECT 套系名称 FROM 列表 GROUP BY 套系名称", 0, "SELECT NULL, 套系名称 FROM 列表 GROUP BY 套系名称",
         "SELECT NULL, 0, 套系名称 FROM 列表 GROUP BY 套系名称"},
        {"SELECT substr(cdate(佳期), 1, 7) AS m, vip, count(*) FROM 列表 WHERE cdate(佳期) IS NULL OR 套系金额 > ? "
         "GROUP BY substr(cdate(佳期), 1, 7), vip ORDER BY 1",
         1,
         "SELECT NULL, substr(cdate(佳期), 1, 7) AS m, vip, count(*) FROM 列表 WHERE cdate(佳期) IS NULL OR "
         "套系金额 > ? GROUP BY substr(cdate(佳期), 1, 7), vip ORDER BY 1",
         "SELECT NULL, 0, substr(cdate(佳期), 1, 7) AS m, vip, count(*) FROM 列表 WHERE cdate(佳期) IS NULL OR "
         "套系金额 > $1 GROUP BY substr(cdate(佳期), 1, 7), vip ORDER BY 1"},
        {"SELECT 'from here'", 0, "SELECT NULL, 'from here'", "SELECT NULL, 0, 'from here'"},
        {"SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()", 0,
         "SELECT NULL, table_name FROM information_schema.tables WHERE table_schema = current_schema()",
         "SELECT NULL, 0, table_name FROM information_schema.tables WHERE table_schema = current_schema()"},
        // A ? or -- within a text is part of the text.
        {"SELECT 'it''s ? -- here' AS t, ? AS v", 1, "SELECT NULL, 'it''s ? -- here' AS t, ? AS v",
         "SELECT NULL, 0, 'it''s ? -- here' AS t, $1 AS v"},
        {"SELECT format('GRANT %I TO %I', CAST(? AS text), CAST(? AS text)) AS statement", 2,
         "SELECT NULL, format('GRANT %I TO %I', CAST(? AS text), CAST(? AS text)) AS statement",
         "SELECT NULL, 0, format('GRANT %I TO %I', CAST($1 AS text), CAST($2 AS text)) AS statement"},
        {"SELECT * FROM 列表 WHERE 编号 IN (SELECT 编号 FROM 列表 WHERE monthday(生日) = monthday(?) ORDER "
         "BY 编号 "
         "DESC LIMIT 100) ORDER BY 编号",
         1,
         "SELECT _rowid_, * FROM 列表 WHERE 编号 IN (SELECT 编号 FROM 列表 WHERE monthday(生日) = "
         "monthday(?) "
         "ORDER BY 编号 DESC LIMIT 100) ORDER BY 编号",
         "SELECT \"编号\", _version, * FROM 列表 WHERE 编号 IN (SELECT 编号 FROM 列表 WHERE monthday(生日) = "
         "monthday($1) ORDER BY 编号 DESC LIMIT 100) ORDER BY 编号"},
        {"SELECT * FROM 列表 WHERE cdate(拍摄时间) BETWEEN cdate(?) AND cdate(?) AND 套系金额 >= ? ORDER BY "
         "编号",
         3,
         "SELECT _rowid_, * FROM 列表 WHERE cdate(拍摄时间) BETWEEN cdate(?) AND cdate(?) AND 套系金额 >= ? "
         "ORDER BY "
         "编号",
         "SELECT \"编号\", _version, * FROM 列表 WHERE cdate(拍摄时间) BETWEEN cdate($1) AND cdate($2) AND "
         "套系金额 "
         ">= $3 ORDER BY 编号"},
        {"SELECT * FROM 列表 WHERE (新郎姓名 NOT LIKE ? OR 生日 IS NOT NULL) AND 编号 NOT IN (1, 2) AND NOT "
         "false",
         1,
         "SELECT _rowid_, * FROM 列表 WHERE (新郎姓名 NOT LIKE ? OR 生日 IS NOT NULL) AND 编号 NOT IN (1, 2) "
         "AND NOT 0",
         "SELECT \"编号\", _version, * FROM 列表 WHERE (新郎姓名 NOT ILIKE $1 ESCAPE '' OR 生日 IS NOT NULL) "
         "AND 编号 "
         "NOT IN (1, 2) AND NOT false"},
        // The engines rank || and + differently: the order read is written out.
        {"SELECT 'a' || 1 + 2 * -3 AS x", 0, "SELECT NULL, ('a' || 1) + (2 * -3) AS x",
         "SELECT NULL, 0, ('a' || 1) + (2 * -3) AS x"},
        {"SELECT * FROM 列表 WHERE 编号 = ? FOR UPDATE", 1, "SELECT _rowid_, * FROM 列表 WHERE 编号 = ?",
         "SELECT \"编号\", _version, * FROM 列表 WHERE 编号 = $1 FOR UPDATE"},
        {"UPDATE 列表 SET 新郎姓名 = ?, 备注 = '' WHERE 编号 = ? AND 新郎姓名 LIKE ?", 3,
         "UPDATE 列表 SET 新郎姓名 = ?, 备注 = '' WHERE 编号 = ? AND 新郎姓名 LIKE ?",
         "UPDATE 列表 SET 新郎姓名 = $1, 备注 = '' WHERE 编号 = $2 AND 新郎姓名 ILIKE $3 ESCAPE ''"},
        {"DELETE FROM 列表 WHERE 编号 = ?", 1, "DELETE FROM 列表 WHERE 编号 = ?",
         "DELETE FROM 列表 WHERE 编号 = $1"},
        {"DELETE FROM \"系统设置\"", 0, "DELETE FROM [系统设置]", "DELETE FROM \"系统设置\""},
        {"INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES (?, '1')", 1,
         "INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES (?, '1')",
         "INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES ($1, '1')"},
        {"INSERT INTO lumestra_unsaved VALUES (?, ?, NULL), (?, -1, 2.5)", 3,
         "INSERT INTO lumestra_unsaved VALUES (?, ?, NULL), (?, -1, 2.5)",
         "INSERT INTO lumestra_unsaved VALUES ($1, $2, NULL), ($3, -1, 2.5)"},
        {"INSERT INTO \"列\"\"表\" DEFAULT VALUES", 0, "INSERT INTO [列\"表] DEFAULT VALUES",
         "INSERT INTO \"列\"\"表\" DEFAULT VALUES"},
    };
    // The cases are independent; each failure message names its statement.
    for (const Rendering& c : cases) {
        const QString text = QString::fromUtf8(c.statement);
        QString error;
        const std::optional<Sql::Statement> statement =
            StatementParser::Parse(text, QStringList(c.parameters, "x"), &error);
        // An ASSERT, since the lines below dereference the statement; the parser's error text is
        // printed with the case.
        ASSERT_TRUE(statement) << c.statement << ": " << error.toStdString();
        // The file text comes first and the server text second, as Render returns them.
        const auto [file, server] = Render(*statement);
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.statement;
        EXPECT_EQ(server, QString::fromUtf8(c.server)) << c.statement;
    }
}

// What the dialect does not say plainly is refused, saying why and where, before any engine sees it.
TEST(Dialect, WhatItDoesNotUnderstandIsRefusedWithTheReason) {
    // One refused statement: its text, the count of parameters passed, and a fragment the error
    // must contain.
    const struct {
        const char* statement;
        int parameters;
        // Only this part of the message is matched. Where given, the (at ...) part quotes the
        // statement from the point where reading stopped to its end, or says "its end" when the
        // statement ran out.
        const char* reason;
    } cases[] = {
        {"SELECT TOP 1 * FROM 列表 ORDER BY 编号 -- first", 0,
         "a comment is not accepted in a statement (at \"-- first\")"},
        {"SELECT * FROM 列表 /* ? */ WHERE 编号 = ?", 1, "a comment is not accepted"},
        {"DELETE FROM 列表; DELETE FROM admin", 0,
         "only one statement is accepted (at \"DELETE FROM admin\")"},
        {"PRAGMA key = 'x'", 0, "only SELECT, INSERT, UPDATE and DELETE are accepted"},
        {"DELET 列表", 0, "only SELECT, INSERT, UPDATE and DELETE are accepted"},
        {"WITH n AS (SELECT 1) SELECT * FROM n", 0, "only SELECT, INSERT, UPDATE and DELETE are accepted"},
        {"SELECT * FROM 列表, admin", 0, "the statement goes on where it should end (at \", admin\")"},
        {"SELECT * FROM 列表 JOIN admin ON 1 = 1", 0, "goes on where it should end"},
        {"SELECT vip FROM 列表 GROUP BY vip HAVING count(*) > 1", 0, "goes on where it should end"},
        {"INSERT INTO 列表 (新郎姓名) VALUES ('丙') RETURNING 编号", 0, "goes on where it should end"},
        {"SELECT * FROM t WHERE a = b = c", 0, "goes on where it should end"},
        {"SELECT * FROM 列表 WHERE 编号 = $1", 0, "a character is not understood (at \"$1\")"},
        {"SELECT 编号::text FROM 列表", 0, "a character is not understood"},
        {"SELECT * FROM 列表 WHERE 新郎姓名 = 'x", 0, "a quote is not closed"},
        {"SELECT * FROM [列表", 0, "a quote is not closed"},
        {"SELECT TOP 1 * FROM 列表 LIMIT 2", 0, "TOP and LIMIT are not accepted together"},
        {"SELECT TOP ? * FROM 列表", 1, "a whole number is expected"},
        {"SELECT * FROM 列表 WHERE", 0, "a name is expected (at its end)"},
        {"SELECT * FROM select", 0, "a name is expected"},
        {"SELECT * FROM 列表 WHERE 编号 NOT = 1", 0, "LIKE, BETWEEN or IN is expected"},
        {"SELECT * FROM 列表 WHERE 编号 = 1x", 0, "a number is not understood"},
        {"SELECT CAST(编号 AS) FROM 列表", 0, "a type is expected"},
    };
    // Every case must fail, carry the fixed prefix and contain its reason; all three are EXPECTs,
    // so one failing case does not hide the others.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(
            StatementParser::Parse(QString::fromUtf8(c.statement), QStringList(c.parameters, "x"), &error))
            << c.statement;
        // The prefix is the same for every reason listed.
        EXPECT_TRUE(error.startsWith("The statement is refused: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)))
            << c.statement << ": " << error.toStdString();
    }
}

// The statement has one ?, so both too few values (0) and too many (2) are refused, with a message
// naming both counts.
TEST(Dialect, TheParametersGivenMustBeThoseTheStatementTakes) {
    for (const int given : {0, 2}) {
        QString error;
        EXPECT_FALSE(
            StatementParser::Parse("DELETE FROM 列表 WHERE 编号 = ?", QStringList(given, "1"), &error));
        // For given = 2 the expected text is "The statement takes 1 parameters but 2 were given."
        EXPECT_EQ(error, QString("The statement takes 1 parameters but %1 were given.").arg(given));
    }
    QString error;
    // Two ? marks and two values, so this parse succeeds.
    const std::optional<Sql::Statement> statement =
        StatementParser::Parse("SELECT * FROM 列表 WHERE 编号 = ? OR 新郎姓名 = ?", {"1", "甲"}, &error);
    ASSERT_TRUE(statement) << error.toStdString();
    // The values are kept in the order given, which is the order the ? marks are numbered in.
    EXPECT_EQ(statement->values, (QStringList{"1", "甲"}));
}

// A record added through a statement that names its table in brackets reaches both files.
TEST(Dialect, RowsAddedToABracketedTableAreWritten) {
    // The mirror is made by CopyToMirror before access is given its path.
    TestDatabase db;
    db.CopyToMirror();
    CAccessDb access;
    // DbErrorLog gathers what access reports into log.errors, which must stay empty.
    DbErrorLog log(access);
    access.SetMirrorPath(db.MirrorPath());
    // Open and the calls below return 1 on success and 0 on failure.
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    // The table is named in brackets, and the added row must still reach 列表.
    ASSERT_EQ(access.OpenRecordset("SELECT TOP 1 * FROM [列表]"), 1);
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"甲"}), 1);
    EXPECT_EQ(log.errors, QList<DbError>{});
    // Each file must hold exactly the one row added; the path is printed with a failure, so an add
    // that reached only one file shows which one missed it.
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 列表", "新郎姓名"), QStringList{"甲"}) << path.toStdString();
}
