/*
 * Checks that StoredDate's readers turn the date texts typed into records (year-month-day with or
 * without zeros, two-digit years, and month-day birthdays) into numbers, and that impossible or
 * partial dates give nothing. One table of DateCase rows serves two tests. The parameterised test
 * calls ReadDate and ReadMonthDay directly. A second test asks the cdate and monthday functions
 * the same questions inside statements on an opened encrypted database, so both paths must agree
 * case by case.
 */
#include "db/file/StoredDate.h"
#include "db/AccessDb.h"
#include "support/DbErrorLog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// One typed text and what both readers must make of it; an empty cdate or monthDay string means
// that reader gives no value.
struct DateCase {
    const char* name;
    const char* text;
    const char* cdate;    // empty: no date
    const char* monthDay; // month * 100 + day; empty: none
};

// Lets gtest show a failing parameter by its case name instead of the struct's raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

const DateCase kCases[] = {
    {"WithoutZeros", "2005-10-7", "2005-10-07", "1007"},
    {"WithZeros", "2005-10-07", "2005-10-07", "1007"},
    {"MixedZeros", "2005-3-07", "2005-03-07", "307"},
    {"ShortYear", "05-3-7", "2005-03-07", "307"},
    {"ShortYearLastCentury", "98-12-31", "1998-12-31", "1231"},
    {"LeapDay", "2008-2-29", "2008-02-29", "229"},
    {"BlanksAround", " 2005-1-1 ", "2005-01-01", "101"},
    {"NovemberFirst", "2005-11-1", "2005-11-01", "1101"},
    {"EmptyForm", "00-00-00", "", ""},
    {"YearOnly", "2005-00-00", "", ""},
    {"NoDay", "2005-10-00", "", ""},
    {"NoYear", "00-10-7", "", "1007"},
    {"MonthThirteen", "2005-13-1", "", ""},
    {"ThirtiethOfFebruary", "2005-2-30", "", "230"},
    {"NoLeapDay", "2007-2-29", "", "229"},
    {"NoLeapDayIn1900", "1900-2-29", "", "229"},
    {"DayThirtyTwo", "2005-1-32", "", ""},
    {"Dash", "-", "", ""},
    {"Empty", "", "", ""},
    {"LetterO", "2005-1O-7", "", ""},
    {"FourParts", "2005-10-7-1", "", ""},
    {"FiveDigitYear", "20051-1-1", "", ""},
    {"TrailingDash", "2005-10-", "", ""},
    {"Words", "十月七日", "", ""},
    {"FullWidthDigits", "２００５-１-１", "", ""},
    {"Birthday", "3-15", "", "315"},
    {"BirthdayWithZeros", "03-05", "", "305"},
    {"EmptyBirthday", "00-00", "", ""},
};

class StoredDateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(StoredDateText, IsReadAsNumbersFromItsBytes) {
    const DateCase& c = GetParam();
    const std::optional<StoredDate::Date> date = StoredDate::ReadDate(c.text);
    // Zero-padded so it compares with the cdate text: "05-3-7" read as year 2005, month 3, day 7
    // becomes "2005-03-07"; no date becomes "".
    const QString text = date ? QString::asprintf("%04d-%02d-%02d", date->year, date->month, date->day) : "";
    EXPECT_EQ(text, QString::fromUtf8(c.cdate));
    const std::optional<int> monthDay = StoredDate::ReadMonthDay(c.text);
    // The month and day come back as one number, month * 100 + day, so "2005-3-07" gives 3 * 100 +
    // 7 = 307, compared as decimal text.
    EXPECT_EQ(monthDay ? QString::number(*monthDay) : "", QString::fromUtf8(c.monthDay));
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredDateText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DateCase>& info) { return info.param.name; });

// The statement functions give the same answers, through a real encrypted database.
TEST(StoredDateFunctions, AnswerInStatements) {
    TestDatabase db;
    CAccessDb access;
    DbErrorLog log(access);
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    for (const DateCase& c : kCases) {
        // Each ? gets the same text as a bound parameter, so the statement functions see exactly
        // the bytes the direct readers saw.
        ASSERT_EQ(access.OpenRecordset("SELECT cdate(?) AS day, monthday(?) AS monthDay",
                                       {QString::fromUtf8(c.text), QString::fromUtf8(c.text)}),
                  1);
        QString day, monthDay; // NULL reads as ""
        access.GetFieldText("day", day);
        access.GetFieldText("monthDay", monthDay);
        EXPECT_EQ(day, QString::fromUtf8(c.cdate)) << c.name;
        EXPECT_EQ(monthDay, QString::fromUtf8(c.monthDay)) << c.name;
    }
    // DbErrorLog gathers what access reports, so an empty list means no statement above failed.
    EXPECT_TRUE(log.errors.isEmpty());
}

} // namespace
