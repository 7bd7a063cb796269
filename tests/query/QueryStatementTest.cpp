/*
 * Checks the SQL text and parameters that QueryRules builds, with no database involved. Conditions
 * are joined by AND in the given order, and the shoot-date range comes last. Every statement ends
 * with ORDER BY 编号. The quick queries pick the hundred highest numbers in a subquery, and the
 * outer query orders them ascending.
 */
#include "query/QueryStatement.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace CustomerTable;

// Typed values travel as parameters only; the statement's text holds column names of the
// fifteen fields and placeholders.
TEST(QueryStatement, NamesColumnsAndBindsEveryValue) {
    // The quoted keyword reaches the statement only as a parameter, wrapped in %. "007" is passed
    // as typed.
    const QList<QueryCondition> conditions = {{COL_ADDRESS, Comparison::Contains, "天河' OR 1=1 --"},
                                              {COL_PACKAGE_PRICE, Comparison::Equals, "007"},
                                              {COL_TOTAL_SPENDING, Comparison::AtLeast, "500"},
                                              {COL_WEDDING, Comparison::EndsWith, "1-1"}};
    // The range dates are written as yyyy-MM-dd with zeros, so 2005-1-2 becomes "2005-01-02".
    const QueryStatement statement =
        QueryRules::Search(conditions, ShootDateRange{{2005, 1, 2}, {2005, 12, 31}});
    EXPECT_EQ(statement.sql,
              "SELECT * FROM 列表 WHERE 家庭地址 LIKE ? AND 套系金额 = ? AND 前后期消费总额 >= ? AND "
              "monthday(佳期) = monthday(?) AND cdate(拍摄时间) BETWEEN cdate(?) AND cdate(?) ORDER BY 编号");
    EXPECT_EQ(statement.params,
              (QStringList{"%天河' OR 1=1 --%", "007", "500", "1-1", "2005-01-02", "2005-12-31"}));
}

TEST(QueryStatement, WithoutConditionsOrRangeReadsEveryRecord) {
    const QueryStatement statement = QueryRules::Search({}, std::nullopt);
    EXPECT_EQ(statement.sql, "SELECT * FROM 列表 ORDER BY 编号");
    EXPECT_TRUE(statement.params.isEmpty());
}

TEST(QueryStatement, QuickQueriesTakeTheHundredHighestNumbers) {
    EXPECT_EQ(QueryRules::Recent().sql,
              "SELECT * FROM 列表 WHERE 编号 IN (SELECT 编号 FROM 列表 ORDER BY 编号 "
              "DESC LIMIT 100) ORDER BY 编号");
    // TodayText writes month-day without leading zeros: 2024-3-5 gives "3-5".
    const QueryStatement birthdays =
        QueryRules::OnMonthDay(COL_BIRTHDAY, QueryRules::TodayText({2024, 3, 5}));
    EXPECT_EQ(birthdays.sql, "SELECT * FROM 列表 WHERE 编号 IN (SELECT 编号 FROM 列表 WHERE monthday(生日) = "
                             "monthday(?) ORDER BY 编号 DESC LIMIT 100) ORDER BY 编号");
    EXPECT_EQ(birthdays.params, QStringList{"3-5"});
    EXPECT_EQ(QueryRules::TodayText({2024, 12, 16}), "12-16");
}

} // namespace
