#pragma once

#include <optional>
#include <string_view>

struct sqlite3;

// Reading the stored date texts of a record ("2005-3-15", "2005-03-15", "00-00-00", a birthday
// "3-15") as numbers, straight from their UTF-8 bytes: the engine calls these for every row
// a query looks at.
namespace StoredDate {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

// A year-month-day text that names a real day. Each part is one to four digits; a year of one
// or two digits is 2000-2029 or 1930-1999. A "00" part, an impossible day or any other text is
// no date.
std::optional<Date> ReadDate(std::string_view text);

// Month and day (month * 100 + day) of a "year-month-day" or "month-day" text, read as numbers
// whatever the leading zeros; no value when the month or day is 0, out of range or not digits.
std::optional<int> ReadMonthDay(std::string_view text);

// Gives a connection the statement functions over stored dates:
//   cdate(text)    the date as the sortable text yyyy-mm-dd, NULL when the text is no date;
//   monthday(text) ReadMonthDay as a number, NULL when there is none.
// False when the engine refused them.
bool RegisterFunctions(sqlite3* db);

} // namespace StoredDate
