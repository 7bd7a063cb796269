/*
 * Turns a solar date into its day of the Chinese calendar with one ICU calendar made up front.
 * Of() sets that calendar to the date and reads month, day, leap flag and the month's length.
 * Without a calendar, or when ICU reports a failure, it answers Day{}.
 */
#include "events/core/LunarCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr qint64 kUnixEpochJulianDay = 2440588;

// Noon of the solar day in Beijing, the meridian the Chinese calendar is reckoned on.
UDate NoonOf(QDate date) {
    return double(date.toJulianDay() - kUnixEpochJulianDay) * kMsPerDay + kMsPerDay / 2;
}

} // namespace

LunarCalendar::LunarCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    m_calendar.reset(
        icu::Calendar::createInstance(utc.release(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status))
        m_calendar.reset();
}

LunarCalendar::~LunarCalendar() = default;

LunarCalendar::Day LunarCalendar::Of(QDate date) const {
    if (!m_calendar || !date.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(NoonOf(date), status);
    // ICU counts months from 0, so the first lunar month reads 0 and is stored as 1.
    Day day{m_calendar->get(UCAL_MONTH, status) + 1, m_calendar->get(UCAL_DATE, status),
            m_calendar->get(UCAL_IS_LEAP_MONTH, status) != 0,
            m_calendar->getActualMaximum(UCAL_DATE, status)};
    return U_FAILURE(status) ? Day{} : day;
}
