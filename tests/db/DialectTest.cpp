#include "db/Dialect.h"
#include "db/AccessDb.h"
#include "support/DbErrorLog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(Dialect, TranslatesTheProgramsStatements) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"SELECT TOP 100 * FROM 列表 ORDER BY 编号", "SELECT * FROM 列表 ORDER BY 编号 LIMIT 100"},
        {"SELECT top 1 * FROM 列表", "SELECT * FROM 列表 LIMIT 1"},
        {"SELECT * FROM 系统设置", "SELECT * FROM 系统设置"},
        {"SELECT * FROM 列表 WHERE true AND 列表.家庭地址 LIKE ?",
         "SELECT * FROM 列表 WHERE 1 AND 列表.家庭地址 LIKE ?"},
        {"SELECT * FROM t WHERE a = 'true' OR b = TRUE", "SELECT * FROM t WHERE a = 'true' OR b = 1"},
        {"DELETE FROM 列表 WHERE 编号 = ?", "DELETE FROM 列表 WHERE 编号 = ?"},
        {"SELECT TOP 5 * FROM t;", "SELECT * FROM t LIMIT 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialect::TranslateStatement(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Dialect, QuerySelectsTheRowidFirstAndNamesItsTable) {
    EXPECT_EQ(Dialect::TranslateQuery("SELECT TOP 1 * FROM 套系名称"),
              "SELECT _rowid_, * FROM 套系名称 LIMIT 1");
    EXPECT_EQ(Dialect::QueryTable("SELECT * FROM 列表 WHERE 编号 = ?"), "列表");
    EXPECT_EQ(Dialect::QueryTable("select * from admin where 用户名=?"), "admin");
}

TEST(Dialect, NamesTheTableWithoutItsBracketsOrQuotes) {
    EXPECT_EQ(Dialect::QueryTable("SELECT TOP 1 * FROM [列表]"), "列表");
    EXPECT_EQ(Dialect::QueryTable("SELECT * FROM [客户 列表] WHERE 编号 = ?"), "客户 列表");
    EXPECT_EQ(Dialect::QueryTable("SELECT * FROM \"列表\""), "列表");
    EXPECT_EQ(Dialect::QueryTable("SELECT 1"), "");
}

// A record added through a statement that names its table in brackets reaches both files.
TEST(Dialect, RowsAddedToABracketedTableAreWritten) {
    TestDatabase db;
    db.CopyToMirror();
    CAccessDb access;
    DbErrorLog log(access);
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT TOP 1 * FROM [列表]"), 1);
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"甲"}), 1);
    EXPECT_EQ(log.errors, QList<DbError>{});
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 列表", "新郎姓名"), QStringList{"甲"}) << path.toStdString();
}
