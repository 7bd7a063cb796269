/*
 * Finds which of a record's dates fall in a window of days starting today, as weddings,
 * anniversaries, shoots, follow-ups, appointments and solar or lunar birthdays. The constructor
 * does the per-day work once. It turns the window's ends into sortable day numbers and works out,
 * for each follow-up rule, the range of shoot days whose follow-up lands in the window. It also
 * maps each solar and lunar month-day to the window day it falls on. Find then reads a record's
 * stored dates and compares them as numbers or looks them up in those maps, so it stays cheap over
 * many records.
 */
#include "events/core/EventWindow.h"

#include "db/file/StoredDate.h"
#include "events/core/LunarCalendar.h"

#include <optional>

namespace {

int MonthDayKey(int month, int day) {
    // The month and day become one number: May 1 is 501 and February 29 is 229.
    return month * 100 + day;
}

// A day as a number that sorts as the days do (20260501), so most records are judged without
// making a QDate.
int DayKey(int year, int month, int day) {
    return (year * 100 + month) * 100 + day;
}

int DayKey(QDate date) {
    return DayKey(date.year(), date.month(), date.day());
}

int DayKey(const StoredDate::Date& date) {
    return DayKey(date.year, date.month, date.day);
}

QDate DateOf(const StoredDate::Date& date) {
    return QDate(date.year, date.month, date.day);
}

} // namespace

EventWindow::EventWindow(QDate today, int days, std::vector<FollowUpRule> followUps)
    : m_first(today), m_last(today.addDays(days - 1)), m_firstKey(DayKey(m_first)), m_lastKey(DayKey(m_last)),
      m_followUps(std::move(followUps)) {
    for (const FollowUpRule& rule : m_followUps)
        m_followUpShoots.push_back({DayKey(m_first.addDays(-rule.days)), DayKey(m_last.addDays(-rule.days))});
    const LunarCalendar lunar;
    for (QDate day = m_first; day <= m_last; day = day.addDays(1)) {
        // In a window longer than a year, a month-day repeats, and the later day overwrites the
        // earlier one in the map.
        m_solarDays.insert(MonthDayKey(day.month(), day.day()), {day, day.year()});
        // February 29 is kept on the 28th in a common year.
        if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()))
            m_solarDays.insert(MonthDayKey(2, 29), {day, day.year()});
        const LunarCalendar::Day lunarDay = lunar.Of(day);
        // A birthday is kept in the month itself, never in the leap month after it.
        if (lunarDay.month == 0 || lunarDay.leapMonth)
            continue;
        m_lunarDays.insert(MonthDayKey(lunarDay.month, lunarDay.day), day);
        // The 30th of a month that has 29 days this year is kept the day before the next 1st.
        if (lunarDay.day == 29 && lunarDay.monthDays == 29)
            m_lunarDays.insert(MonthDayKey(lunarDay.month, 30), day);
    }
}

// Each date is read once: the wedding gives its day and its anniversary, the shoot its day and
// the follow-ups.
void EventWindow::Find(const RecordDates& record, std::vector<Occurrence>& events) const {
    // A date that ReadDate cannot read gives no events of that kind.
    if (const std::optional<StoredDate::Date> wedding = StoredDate::ReadDate(record.wedding)) {
        FindOnDate(*wedding, EventKind::Wedding, events);
        FindAnniversary(*wedding, events);
    }
    if (const std::optional<StoredDate::Date> shoot = StoredDate::ReadDate(record.shoot)) {
        FindOnDate(*shoot, EventKind::Shoot, events);
        FindFollowUps(*shoot, events);
    }
    if (const std::optional<StoredDate::Date> appointment = StoredDate::ReadDate(record.appointment))
        FindOnDate(*appointment, EventKind::Appointment, events);
    FindYearly(record.birthday, record.lunarBirthday, events);
}

bool EventWindow::KeptAnniversary(int years) {
    // The kept years are 1, 2 and 3, then every fifth: 5, 10, 15 and on. Years 4 and 6 give
    // nothing.
    return (years >= 1 && years <= 3) || (years >= 5 && years % 5 == 0);
}

QString EventWindow::Name(const Occurrence& event) const {
    static const QString kNames[] = {"佳期", "拍摄", "预约", "生日", "农历生日"};
    switch (event.kind) {
    case EventKind::Anniversary:
        // detail holds the number of years for an anniversary, and the rule's index for a
        // follow-up.
        return QString::number(event.detail) + QStringLiteral("周年");
    case EventKind::FollowUp:
        return m_followUps[size_t(event.detail)].name;
    default:
        // kNames is indexed by the kind's value, so its order must follow the enum's order for
        // these kinds.
        return kNames[int(event.kind)];
    }
}

void EventWindow::FindOnDate(const StoredDate::Date& date, EventKind kind,
                             std::vector<Occurrence>& events) const {
    // Comparing day numbers avoids making a QDate for dates outside the window: 20260501 lies in a
    // window keyed 20260420 to 20260718.
    if (const int key = DayKey(date); key >= m_firstKey && key <= m_lastKey)
        events.push_back({DateOf(date), kind});
}

void EventWindow::FindYearly(std::string_view birthday, bool lunar, std::vector<Occurrence>& events) const {
    const std::optional<int> monthDay = StoredDate::ReadMonthDay(birthday);
    if (!monthDay)
        return;
    if (!lunar) {
        if (const auto day = m_solarDays.constFind(*monthDay); day != m_solarDays.cend())
            events.push_back({day->date, EventKind::Birthday});
    } else if (const auto day = m_lunarDays.constFind(*monthDay); day != m_lunarDays.cend()) {
        events.push_back({*day, EventKind::LunarBirthday});
    }
}

void EventWindow::FindAnniversary(const StoredDate::Date& wedding, std::vector<Occurrence>& events) const {
    // The anniversary is looked up in the solar map, so a February 29 wedding appears on February
    // 28 in a common year.
    const auto day = m_solarDays.constFind(MonthDayKey(wedding.month, wedding.day));
    if (day == m_solarDays.cend())
        return;
    // Years run from the wedding year to the window day's year: a 2021 wedding on a window day in
    // 2026 is the 5th anniversary. The wedding day itself gives 0, which is not kept.
    const int years = day->year - wedding.year;
    if (KeptAnniversary(years))
        events.push_back({day->date, EventKind::Anniversary, years});
}

void EventWindow::FindFollowUps(const StoredDate::Date& shoot, std::vector<Occurrence>& events) const {
    const int key = DayKey(shoot);
    for (size_t rule = 0; rule < m_followUps.size(); ++rule)
        if (key >= m_followUpShoots[rule].first && key <= m_followUpShoots[rule].second)
            events.push_back({DateOf(shoot).addDays(m_followUps[rule].days), EventKind::FollowUp, int(rule)});
}
