/*
 * Checks that EventWindow turns one record's dates into the events that fall within a run of days
 * starting at a given first day. Each WindowCase builds a window on the default follow-up rules
 * and lets Find fill a vector of Occurrence. Each occurrence is rendered as its ISO date, a space
 * and Name, and the sorted, joined lines are compared with the case's expected string. Two further
 * tests check the window's First and Last days, and LunarCalendar's conversion of solar dates,
 * which the lunar cases rely on.
 */
#include "events/core/EventWindow.h"
#include "events/core/LunarCalendar.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One parameterized case: a window starting at today and lasting days, the record's dates, and the
// events it must yield; an empty expected string means no event at all.
struct WindowCase {
    const char* name;
    const char* today; // the clock: the window's first day
    int days;
    RecordDates record;
    const char* expected; // "yyyy-MM-dd name" of each event, sorted, joined by "; "
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Builders for a record holding just one kind of date. Lunar also sets lunarBirthday, so the same
// month-day text is read on the lunar calendar; LunarSameTextAsSolar shows that a lunar 3-15 then
// yields nothing in the solar week of March 15.
RecordDates Solar(const char* birthday) {
    return {.birthday = birthday};
}
RecordDates Lunar(const char* birthday) {
    return {.birthday = birthday, .lunarBirthday = true};
}
RecordDates Wedding(const char* date) {
    return {.wedding = date};
}
RecordDates Shoot(const char* date) {
    return {.shoot = date};
}

// Chinese new year 2025 fell on January 29; the twelfth month before it had 29 days. 2025 had a
// leap sixth month (July 25 to August 22) after the sixth month (June 25 to July 24).
const WindowCase kCases[] = {
    {"SolarBirthdayInWeek", "2025-03-10", 7, Solar("3-15"), "2025-03-15 生日"},
    {"SolarBirthdayWithZeros", "2025-03-10", 7, Solar("03-09"), ""},
    {"SolarBirthdayLastDay", "2025-03-10", 7, Solar("3-16"), "2025-03-16 生日"},
    {"SolarBirthdayAfterWindow", "2025-03-10", 7, Solar("3-17"), ""},
    {"BirthdayAcrossNewYear", "2025-12-29", 7, Solar("1-2"), "2026-01-02 生日"},
    {"BirthdayUnknownDay", "2025-03-10", 7, Solar("3-00"), ""},
    {"BirthdayEmptyForm", "2025-03-10", 7, Solar("00-00"), ""},
    {"BirthdayWords", "2025-03-10", 7, Solar("三月十日"), ""},
    {"LeapDayBirthdayInCommonYear", "2025-02-25", 7, Solar("2-29"), "2025-02-28 生日"},
    {"LeapDayBirthdayInLeapYear", "2028-02-25", 7, Solar("2-29"), "2028-02-29 生日"},
    {"February28InLeapYearOnce", "2028-02-25", 7, Solar("2-28"), "2028-02-28 生日"},
    {"LunarBirthdayBeforeChineseNewYear", "2025-01-26", 7, Lunar("12-27"), "2025-01-26 农历生日"},
    {"LunarNewYearsDay", "2025-01-26", 7, Lunar("1-1"), "2025-01-29 农历生日"},
    {"LunarAfterChineseNewYear", "2025-01-26", 7, Lunar("01-03"), "2025-01-31 农历生日"},
    {"LunarThirtiethOfShortMonth", "2025-01-26", 7, Lunar("12-30"), "2025-01-28 农历生日"},
    {"LunarTwentyNinthOfShortMonth", "2025-01-26", 7, Lunar("12-29"), "2025-01-28 农历生日"},
    {"LunarThirtiethOfLongMonth", "2025-07-20", 7, Lunar("6-30"), "2025-07-24 农历生日"},
    {"LunarMonthBeforeLeapMonth", "2025-06-25", 7, Lunar("6-1"), "2025-06-25 农历生日"},
    {"LunarNotInLeapMonth", "2025-07-25", 7, Lunar("6-1"), ""},
    {"LunarDayThatNeverIs", "2025-01-26", 30, Lunar("1-31"), ""},
    {"LunarSameTextAsSolar", "2025-03-10", 7, Lunar("3-15"), ""},
    {"LunarUnknownMonth", "2025-01-26", 7, Lunar("00-01"), ""},
    {"WeddingOnItsDay", "2025-05-01", 7, Wedding("2025-5-3"), "2025-05-03 佳期"},
    {"WeddingShortYear", "2025-05-01", 7, Wedding("25-05-03"), "2025-05-03 佳期"},
    {"WeddingUnknownDay", "2025-05-01", 7, Wedding("2025-05-00"), ""},
    {"WeddingYesterday", "2025-05-01", 7, Wedding("2025-4-30"), ""},
    {"FirstAnniversary", "2025-05-01", 7, Wedding("2024-5-3"), "2025-05-03 1周年"},
    {"ThirdAnniversary", "2025-05-01", 7, Wedding("2022-5-3"), "2025-05-03 3周年"},
    {"FourthNotKept", "2025-05-01", 7, Wedding("2021-5-3"), ""},
    {"FifthAnniversary", "2025-05-01", 7, Wedding("2020-5-3"), "2025-05-03 5周年"},
    {"TenthAnniversary", "2025-05-01", 7, Wedding("2015-5-3"), "2025-05-03 10周年"},
    {"TwelfthNotKept", "2025-05-01", 7, Wedding("2013-5-3"), ""},
    {"TwentyFifthAnniversary", "2025-05-01", 7, Wedding("2000-5-3"), "2025-05-03 25周年"},
    {"LeapDayWeddingAnniversary", "2025-02-25", 7, Wedding("2024-2-29"), "2025-02-28 1周年"},
    {"AnniversaryUnknownYear", "2025-05-01", 7, Wedding("00-5-3"), ""},
    {"ShootAndChoosing", "2025-05-01", 7, Shoot("2025-4-17"), "2025-05-01 选片"},
    {"ShootToday", "2025-05-01", 1, Shoot("2025-5-1"), "2025-05-01 拍摄"},
    {"Collecting", "2025-05-01", 30, Shoot("2025-3-20"), "2025-05-04 取件"},
    {"ShootThenBoth", "2025-05-01", 60, Shoot("2025-5-10"),
     "2025-05-10 拍摄; 2025-05-24 选片; 2025-06-24 取件"},
    {"ShootUnknownMonth", "2025-05-01", 60, Shoot("2025-00-10"), ""},
    {"AppointmentTomorrow", "2025-05-01", 3, {.appointment = "2025-5-2"}, "2025-05-02 预约"},
    {"AppointmentImpossibleDay", "2025-02-25", 7, {.appointment = "2025-2-30"}, ""},
    {"EveryKindOnce",
     "2025-05-01",
     7,
     {.wedding = "2023-5-2", .shoot = "2025-4-20", .birthday = "5-7", .appointment = "2025-5-1"},
     "2025-05-01 预约; 2025-05-02 2周年; 2025-05-04 选片; 2025-05-07 生日"},
};

// Rules every parameterized case uses: an event name and its offset in days after the shoot. A
// shoot on 2025-03-20 plus 45 gives the 2025-05-04 event of Collecting, and 2025-04-17 plus 14
// gives 2025-05-01 in ShootAndChoosing.
const std::vector<FollowUpRule> kDefaultRules = {{"选片", 14}, {"取件", 45}};

class EventWindowCase : public ::testing::TestWithParam<WindowCase> {};

TEST_P(EventWindowCase, FindsTheRecordsEvents) {
    const WindowCase& c = GetParam();
    // The window starts on today and counts days inclusively from it: 7 days from 2025-03-10 end
    // on 2025-03-16, so a birthday on 3-16 is found and one on 3-17 is not.
    const EventWindow window(QDate::fromString(c.today, Qt::ISODate), c.days, kDefaultRules);
    std::vector<Occurrence> events;
    window.Find(c.record, events);
    QStringList found;
    for (const Occurrence& event : events)
        found << event.date.toString(Qt::ISODate) + " " + window.Name(event);
    // Sorting makes the check independent of the order Find appends in; since each line leads with
    // its date, events come out by date, then by name.
    found.sort();
    EXPECT_EQ(found.join("; ").toStdString(), c.expected);
}

// The last argument names each instantiated test after its case, e.g.
// Dates/EventWindowCase.FindsTheRecordsEvents/Collecting.
INSTANTIATE_TEST_SUITE_P(Dates, EventWindowCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Last is the first day plus days minus one: three days from 2025-12-30 end on 2026-01-01,
// crossing the year.
TEST(EventWindow, SpansTheChosenDays) {
    const EventWindow window(QDate(2025, 12, 30), 3, {});
    EXPECT_EQ(window.First(), QDate(2025, 12, 30));
    EXPECT_EQ(window.Last(), QDate(2026, 1, 1));
}

// Pins the conversions the lunar cases depend on: 2025-07-25 is day 1 of the leap sixth month, and
// 2025-01-28 is day 29, the last, of a 29-day twelfth month, which is where a lunar 12-30 birthday
// lands in LunarThirtiethOfShortMonth.
TEST(LunarCalendar, KnowsLeapMonthsAndShortMonths) {
    const LunarCalendar lunar;
    const LunarCalendar::Day leap = lunar.Of(QDate(2025, 7, 25));
    EXPECT_EQ(leap.month, 6);
    EXPECT_EQ(leap.day, 1);
    EXPECT_TRUE(leap.leapMonth);
    const LunarCalendar::Day lastOfYear = lunar.Of(QDate(2025, 1, 28));
    EXPECT_EQ(lastOfYear.month, 12);
    EXPECT_EQ(lastOfYear.day, 29);
    EXPECT_EQ(lastOfYear.monthDays, 29);
    EXPECT_FALSE(lastOfYear.leapMonth);
}

} // namespace
