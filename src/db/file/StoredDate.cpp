/*
 * Parses the stored date texts byte by byte and offers two readings of them to SQL. Split breaks a
 * text into up to three digit runs, ReadDate and ReadMonthDay check the runs, and two engine
 * callbacks wrap them as cdate and monthday, which RegisterFunctions installs on one connection.
 */
#include "db/file/StoredDate.h"

#include "db/file/Sqlite.h"

#include <array>

namespace StoredDate {
namespace {

constexpr size_t kMaxParts = 3;
constexpr size_t kMaxDigits = 4;

struct Parts {
    std::array<int, kMaxParts> value{};
    std::array<size_t, kMaxParts> digits{};
    size_t count = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits a text into at most three "-"-separated runs of one to four ASCII digits, blanks around
// the whole text allowed; false for anything else.
bool Split(std::string_view text, Parts* parts) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    size_t part = 0;
    for (const char c : text) {
        if (c == '-') {
            // A dash after an empty run fails, as does a third dash, so "-3" and "1-2-3-4" are
            // refused.
            if (parts->digits[part] == 0 || ++part == kMaxParts)
                return false;
        } else if (c >= '0' && c <= '9' && parts->digits[part] < kMaxDigits) {
            parts->value[part] = parts->value[part] * 10 + (c - '0');
            ++parts->digits[part];
        } else {
            return false;
        }
    }
    // An empty last run also fails, so an empty text or "5-" is refused; "2005-3-15" gives 2005, 3
    // and 15 with 4, 1 and 2 digits.
    parts->count = part + 1;
    return parts->digits[part] > 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[size_t(month - 1)];
}

const char* Utf8Argument(sqlite3_value* value, int* bytes) {
    // The text is asked for before its length, so the length counts the UTF-8 bytes just produced;
    // a NULL argument gives a null pointer and so a NULL result.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    *bytes = sqlite3_value_bytes(value);
    return text;
}

void CDateFunction(sqlite3_context* context, int, sqlite3_value** args) {
    int bytes = 0;
    const char* text = Utf8Argument(args[0], &bytes);
    const std::optional<Date> date = text ? ReadDate({text, size_t(bytes)}) : std::nullopt;
    if (!date) {
        sqlite3_result_null(context);
        return;
    }
    // yyyy-mm-dd, written by hand: this runs for every row a date range looks at.
    char out[10];
    const auto put = [&out](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
    };
    put(0, date->year, 4);
    out[4] = '-';
    put(5, date->month, 2);
    out[7] = '-';
    put(8, date->day, 2);
    // Ten bytes with no terminator, their length given: 2005-3-15 becomes 2005-03-15.
    sqlite3_result_text(context, out, sizeof out, SQLITE_TRANSIENT);
}

void MonthDayFunction(sqlite3_context* context, int, sqlite3_value** args) {
    int bytes = 0;
    const char* text = Utf8Argument(args[0], &bytes);
    const std::optional<int> monthDay = text ? ReadMonthDay({text, size_t(bytes)}) : std::nullopt;
    if (monthDay)
        sqlite3_result_int(context, *monthDay);
    else
        sqlite3_result_null(context);
}

} // namespace

std::optional<Date> ReadDate(std::string_view text) {
    Parts parts;
    if (!Split(text, &parts) || parts.count != 3 || parts.value[0] == 0)
        return std::nullopt;
    // "05-3-15" and "5-3-15" give 2005 and "99-1-1" gives 1999, while a four-digit "0005" stays
    // year 5.
    Date date{parts.value[0], parts.value[1], parts.value[2]};
    // Two-digit years: 00..29 are this century, 30..99 the last.
    if (parts.digits[0] <= 2)
        date.year += date.year < 30 ? 2000 : 1900;
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::optional<int> ReadMonthDay(std::string_view text) {
    Parts parts;
    if (!Split(text, &parts) || parts.count < 2)
        return std::nullopt;
    // The last two runs are used, so "2005-03-15" and "3-15" both give 315; the day is not checked
    // against its month, and the year may be 0.
    const int month = parts.value[parts.count - 2];
    const int day = parts.value[parts.count - 1];
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return month * 100 + day;
}

bool RegisterFunctions(sqlite3* db) {
    // Deterministic lets the engine reuse a result for the same argument and use the functions in
    // indexes.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(db, "cdate", 1, flags, nullptr, CDateFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "monthday", 1, flags, nullptr, MonthDayFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

} // namespace StoredDate
