// The query panel's statements on both engines: the same records in the same order, the order of
// their numbers, whatever order an engine keeps its rows in.
#include "query/QueryStatement.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace CustomerTable;

// One search run on both engines: the conditions and optional shoot-date range given to
// QueryRules::Search, and the 编号 values it must return in ascending order. An empty list means
// nothing matches.
struct QueryCase {
    const char* name;
    QList<QueryCondition> conditions;
    std::optional<ShootDateRange> range;
    QStringList ids;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class QueryEnginesTest : public ::testing::TestWithParam<std::tuple<Engine, QueryCase>> {
  protected:
    // Each test gets its own EngineDatabase for the engine in its parameter. A non-empty
    // Unavailable() text skips the test, so an engine that cannot be reached is skipped rather
    // than failed.
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        // The six records are numbered 1 to 6 in this order. Between them they cover Latin case,
        // the characters % and _, a quote, an impossible date (2005-2-30), a two-digit year
        // (05-12-31), and birthdays with and without a leading zero (12-1, 12-01).
        const QStringList names = {"新郎姓名", "套系金额", "前后期消费总额", "拍摄时间", "生日"};
        const QList<QStringList> records = {
            {"Zhang Wei", "800", "1000", "2005-3-15", "3-15"}, {"zhang li", "0", "5000", "2005-12-1", "12-1"},
            {"a%b", "800", "0", "05-12-31", "12-01"},          {"a_b", "1200", "900", "2006-1-1", "1-1"},
            {"张伟", "800", "1000", "2005-12-15", "3-15"},     {"王'伟", "5", "20", "2005-2-30", "-"}};
        for (const QStringList& values : records)
            db.AddRecord(names, values);
        // A server keeps a changed row after the others; the file keeps its rows by number.
        db.Exec("UPDATE 列表 SET 备注 = ? WHERE 编号 <= ?", {"改过", "3"});
    }

    EngineDatabase db{std::get<Engine>(GetParam())};
};

// The statement is built once from the case alone, so both engines run the same text. On failure
// the SQL is printed beside the mismatch.
TEST_P(QueryEnginesTest, FindTheRecordsInTheOrderOfTheirNumbers) {
    const QueryCase& c = std::get<QueryCase>(GetParam());
    const QueryStatement statement = QueryRules::Search(c.conditions, c.range);
    EXPECT_EQ(db.Column(statement.sql, kIdColumn, statement.params), c.ids) << statement.sql.toStdString();
}

// Combine crosses 2 engines with 12 cases, giving 24 tests. In WildcardsTyped, "a_b" matches both
// "a%b" and "a_b". In ConditionsWithinARange, Contains "%" leaves every groom matching, so only
// the price 800 and the 2005 range narrow it to 1, 3 and 5. AtLeastBeyondWholeNumbers uses 2^63,
// one past the largest signed 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryEnginesTest,
    ::testing::Combine(
        ::testing::Values(Engine::File, Engine::Server),
        ::testing::Values(
            QueryCase{"Everything", {}, std::nullopt, {"1", "2", "3", "4", "5", "6"}},
            QueryCase{
                "LatinLettersFold", {{COL_GROOM, Comparison::Contains, "ZHANG"}}, std::nullopt, {"1", "2"}},
            QueryCase{"WildcardsTyped", {{COL_GROOM, Comparison::Contains, "a_b"}}, std::nullopt, {"3", "4"}},
            QueryCase{"Chinese", {{COL_GROOM, Comparison::Contains, "伟"}}, std::nullopt, {"5", "6"}},
            QueryCase{
                "Equals", {{COL_PACKAGE_PRICE, Comparison::Equals, "800"}}, std::nullopt, {"1", "3", "5"}},
            QueryCase{"EqualsWithLeadingZeros",
                      {{COL_PACKAGE_PRICE, Comparison::Equals, "000000000000000000000800"}},
                      std::nullopt,
                      {"1", "3", "5"}},
            QueryCase{"AtLeast",
                      {{COL_TOTAL_SPENDING, Comparison::AtLeast, "1000"}},
                      std::nullopt,
                      {"1", "2", "5"}},
            // A number beyond the whole numbers equals and reaches none.
            QueryCase{"EqualsBeyondWholeNumbers",
                      {{COL_PACKAGE_PRICE, Comparison::Equals, "99999999999999999999"}},
                      std::nullopt,
                      {}},
            QueryCase{"AtLeastBeyondWholeNumbers",
                      {{COL_TOTAL_SPENDING, Comparison::AtLeast, "9223372036854775808"}},
                      std::nullopt,
                      {}},
            QueryCase{
                "MonthAndDay", {{COL_BIRTHDAY, Comparison::EndsWith, "12-1"}}, std::nullopt, {"2", "3"}},
            QueryCase{"ShootDateRange", {}, ShootDateRange{{2005, 12, 1}, {2005, 12, 31}}, {"2", "3", "5"}},
            QueryCase{
                "ConditionsWithinARange",
                {{COL_PACKAGE_PRICE, Comparison::Equals, "800"}, {COL_GROOM, Comparison::Contains, "%"}},
                ShootDateRange{{2005, 1, 1}, {2005, 12, 31}},
                {"1", "3", "5"}})),
    [](const auto& info) {
        return EngineTestName({std::get<Engine>(info.param), info.index}) + "_" +
               std::get<QueryCase>(info.param).name;
    });

// 105 records, every third born on 3-15; the lowest numbers changed last, so a server keeps
// them after the others.
class QuickQueryEnginesTest : public ::testing::TestWithParam<Engine> {
  protected:
    // Records 3, 6, … 105 (35 of them) get 3-15 and the rest get 3-16. The update then touches
    // records 1 to 10.
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        for (int i = 1; i <= 105; ++i)
            db.AddRecord({"生日"}, {i % 3 == 0 ? "3-15" : "3-16"});
        db.Exec("UPDATE 列表 SET 备注 = ? WHERE 编号 <= ?", {"改过", "10"});
    }
    QStringList Ids(const QueryStatement& statement) const {
        return db.Column(statement.sql, kIdColumn, statement.params);
    }
    // Both ends are inclusive. Numbers(3, 105, 3) gives 3, 6, … 105, which is 35 texts.
    static QStringList Numbers(int from, int to, int step = 1) {
        QStringList numbers;
        for (int n = from; n <= to; n += step)
            numbers.append(QString::number(n));
        return numbers;
    }

    EngineDatabase db{GetParam()};
};

// Read lowest first, the list shows them highest first.
TEST_P(QuickQueryEnginesTest, RecentCustomersAreTheHundredHighestNumbers) {
    // Of 105 numbers, the hundred highest are 6 to 105, returned ascending.
    EXPECT_EQ(Ids(QueryRules::Recent()), Numbers(6, 105));
}

TEST_P(QuickQueryEnginesTest, TodaysQueriesTakeTheNewestMatches) {
    // Only the 35 multiples of three match, fewer than 100, so all are returned.
    EXPECT_EQ(Ids(QueryRules::OnMonthDay(COL_BIRTHDAY, "3-15")), Numbers(3, 105, 3));
    // Now all 105 records match, and the limit of 100 keeps numbers 6 to 105.
    db.Exec("UPDATE 列表 SET 生日 = ?", {"3-15"});
    EXPECT_EQ(Ids(QueryRules::OnMonthDay(COL_BIRTHDAY, "3-15")), Numbers(6, 105));
    // No record was given a 佳期, so a wedding query on the same day finds none.
    EXPECT_TRUE(Ids(QueryRules::OnMonthDay(COL_WEDDING, "3-15")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, QuickQueryEnginesTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

} // namespace
