#include "FindPanelFixture.h"

namespace {

struct TodayCase {
    const char* name;
    QDate today;
    QStringList weddings;  // 佳期 of the records "今日佳期" finds, top row first
    QStringList birthdays; // 生日 of the records "今日生日" finds, top row first
};

void PrintTo(const TodayCase& c, std::ostream* os) {
    *os << c.name;
}

// Records whose wedding and birthday texts end alike but fall on other days, with and without
// leading zeros; each record's 家庭地址 is "天河" or "越秀" for a search within the results.
class TodayQuery : public FindPanelFixture, public ::testing::WithParamInterface<TodayCase> {
  protected:
    void SetUp() override {
        const QList<QStringList> records = {
            {"2005-1-1", "1-1", "天河"},     {"2005-01-01", "01-01", "越秀"}, {"2005-11-1", "11-1", "天河"},
            {"2005-11-01", "11-01", "越秀"}, {"2005-1-11", "1-11", "天河"},   {"2004-12-16", "12-16", "天河"},
            {"2005-2-16", "2-16", "天河"},   {"2005-12-6", "12-6", "天河"},   {"00-00-00", "00-00", "天河"},
            {"2005-00-01", "00-01", "天河"}, {"2005-01-00", "01-00", "天河"}, {"2005-12-16", "12-16", "越秀"},
        };
        for (const QStringList& r : records)
            AddRecords({{{"佳期", r[0]}, {"生日", r[1]}, {"家庭地址", r[2]}}});
        today = GetParam().today;
        Start();
    }
};

TEST_P(TodayQuery, FindsExactlyTodaysMonthAndDay) {
    const TodayCase& c = GetParam();
    const QString monthDay = QString("%1-%2").arg(c.today.month()).arg(c.today.day());

    Click("m_buttonTodayWedding");
    EXPECT_EQ(ListColumn(CustomerTable::COL_WEDDING), c.weddings);
    EXPECT_EQ(panel->Conditions(),
              (QList<QueryCondition>{{CustomerTable::COL_WEDDING, Comparison::EndsWith, monthDay}}));
    // Within these results the remembered condition keeps the same rule.
    SetWithin(true);
    Query("家庭地址", "越秀");
    QStringList weddingsInYuexiu;
    for (const QString& wedding : c.weddings)
        if (wedding == "2005-01-01" || wedding == "2005-11-01" || wedding == "2005-12-16")
            weddingsInYuexiu.append(wedding);
    EXPECT_EQ(ListColumn(CustomerTable::COL_WEDDING), weddingsInYuexiu);

    Click("m_buttonTodayBirthday");
    EXPECT_EQ(ListColumn(CustomerTable::COL_BIRTHDAY), c.birthdays);
    EXPECT_EQ(panel->Conditions(),
              (QList<QueryCondition>{{CustomerTable::COL_BIRTHDAY, Comparison::EndsWith, monthDay}}));
    EXPECT_TRUE(Within()->isChecked()); // a quick query keeps the check box as it is
    EXPECT_TRUE(messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Days, TodayQuery,
    ::testing::Values(
        TodayCase{"FirstOfJanuary", {2024, 1, 1}, {"2005-01-01", "2005-1-1"}, {"01-01", "1-1"}},
        TodayCase{"FirstOfNovember", {2024, 11, 1}, {"2005-11-01", "2005-11-1"}, {"11-01", "11-1"}},
        TodayCase{"SixteenthOfDecember", {2024, 12, 16}, {"2005-12-16", "2004-12-16"}, {"12-16", "12-16"}}),
    [](const ::testing::TestParamInfo<TodayCase>& info) { return info.param.name; });

} // namespace
