#pragma once

#include <QDate>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The day of the Chinese calendar that falls on a solar day, as ICU's Chinese calendar gives it.
class LunarCalendar {
  public:
    struct Day {
        int month = 0; // 1..12
        int day = 0;   // 1..30
        bool leapMonth = false;
        int monthDays = 0; // 29 or 30
    };

    LunarCalendar();
    ~LunarCalendar();
    LunarCalendar(const LunarCalendar&) = delete;
    LunarCalendar& operator=(const LunarCalendar&) = delete;

    // Day{} when ICU cannot tell.
    Day Of(QDate date) const;

  private:
    std::unique_ptr<icu::Calendar> m_calendar;
};
