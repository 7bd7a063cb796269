#include "db/Dialect.h"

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
