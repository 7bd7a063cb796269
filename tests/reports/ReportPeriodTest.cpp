// The stretch of months a report covers, the same months a year earlier, and the change between.
#include "reports/core/ReportPeriod.h"
#include "reports/core/ReportSheet.h"

#include <gtest/gtest.h>

namespace {

// One ReportPeriod::Of call, from (fromYear, fromPart) to (toYear, toPart), with the first day,
// last day, number of months and caption it must give.
struct PeriodCase {
    const char* name;
    PeriodUnit unit;
    int fromYear, fromPart, toYear, toPart;
    QDate first, last;
    int months;
    const char* text;
};

TEST(ReportPeriod, CoversWholeMonthsQuartersAndYears) {
    // For years the parts are ignored: 2026, 7 to 2026, 3 gives all of 2026. A to before the from
    // gives the from month alone, and quarter parts 0 and 9 become quarters 1 and 4.
    const PeriodCase cases[] = {
        {"a year", PeriodUnit::Year, 2026, 7, 2026, 3, {2026, 1, 1}, {2026, 12, 31}, 12, "2026年"},
        {"two years", PeriodUnit::Year, 2025, 1, 2026, 1, {2025, 1, 1}, {2026, 12, 31}, 24, "2025年–2026年"},
        {"a quarter", PeriodUnit::Quarter, 2026, 1, 2026, 1, {2026, 1, 1}, {2026, 3, 31}, 3, "2026年第1季度"},
        {"quarters across a year", PeriodUnit::Quarter, 2025, 4, 2026, 2, {2025, 10, 1}, {2026, 6, 30}, 9,
         "2025年第4季度–2026年第2季度"},
        {"a month of a leap year", PeriodUnit::Month, 2024, 2, 2024, 2, {2024, 2, 1}, {2024, 2, 29}, 1, "2024年2月"},
        {"months", PeriodUnit::Month, 2026, 11, 2027, 2, {2026, 11, 1}, {2027, 2, 28}, 4, "2026年11月–2027年2月"},
        {"a to before the from", PeriodUnit::Month, 2026, 5, 2026, 3, {2026, 5, 1}, {2026, 5, 31}, 1, "2026年5月"},
        {"parts out of range", PeriodUnit::Quarter, 2026, 0, 2026, 9, {2026, 1, 1}, {2026, 12, 31}, 12,
         "2026年第1季度–2026年第4季度"},
    };
    for (const PeriodCase& c : cases) {
        const ReportPeriod period = ReportPeriod::Of(c.unit, c.fromYear, c.fromPart, c.toYear, c.toPart);
        EXPECT_EQ(period.First(), c.first) << c.name;
        EXPECT_EQ(period.Last(), c.last) << c.name;
        EXPECT_EQ(period.Months().size(), c.months) << c.name;
        EXPECT_EQ(period.Text(), QString::fromUtf8(c.text)) << c.name;
    }
}

// February 2024 has 29 days and February 2023 has 28, so the year before ends on its own month's
// last day. From February 2025 it reaches 29 February 2024.
TEST(ReportPeriod, TheYearBeforeEndsOnTheLastDayOfItsMonth) {
    const ReportPeriod february = ReportPeriod::Of(PeriodUnit::Month, 2024, 2, 2024, 2).YearBefore();
    EXPECT_EQ(february.First(), QDate(2023, 2, 1));
    EXPECT_EQ(february.Last(), QDate(2023, 2, 28));
    const ReportPeriod toLeap = ReportPeriod::Of(PeriodUnit::Month, 2025, 2, 2025, 2).YearBefore();
    EXPECT_EQ(toLeap.Last(), QDate(2024, 2, 29));
    EXPECT_EQ(ReportPeriod::Of(PeriodUnit::Year, 2026, 1, 2026, 1).YearBefore().Months().front(), QDate(2025, 1, 1));
}

} // namespace

namespace {

// Change gives the move from before to now as a percent to one decimal, with an arrow. 1 against 3
// is -66.67%, shown ↓66.7%. 10000 against 9999 rounds to 0.0% with no arrow, and a before of 0
// gives a dash.
TEST(ReportChange, IsAnArrowAndAPercentOrADashWithNothingBefore) {
    const struct {
        qint64 now, before;
        const char* text;
    } cases[] = {
        {150, 100, "↑50.0%"}, {50, 100, "↓50.0%"}, {0, 5, "↓100.0%"},   {1, 3, "↓66.7%"},
        {100, 100, "0.0%"},   {10000, 9999, "0.0%"}, {5, 0, "—"},       {0, 0, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportSheet::Change(c.now, c.before), QString::fromUtf8(c.text)) << c.now << " " << c.before;
}

} // namespace
