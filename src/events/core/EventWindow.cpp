#include "events/core/EventWindow.h"

#include "db/file/StoredDate.h"
#include "events/core/LunarCalendar.h"

#include <optional>

namespace {

int MonthDayKey(int month, int day) {
    return month * 100 + day;
}

std::optional<QDate> SolarDate(std::string_view text) {
    const std::optional<StoredDate::Date> date = StoredDate::ReadDate(text);
    if (!date)
        return std::nullopt;
    return QDate(date->year, date->month, date->day);
}

} // namespace

EventWindow::EventWindow(QDate today, int days, std::vector<FollowUpRule> followUps)
    : m_first(today), m_last(today.addDays(days - 1)), m_followUps(std::move(followUps)) {
    const LunarCalendar lunar;
    for (QDate day = m_first; day <= m_last; day = day.addDays(1)) {
        m_solarDays.insert(MonthDayKey(day.month(), day.day()), day);
        // February 29 is kept on the 28th in a common year.
        if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()))
            m_solarDays.insert(MonthDayKey(2, 29), day);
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

void EventWindow::Find(const RecordDates& record, std::vector<Occurrence>& events) const {
    FindOnDate(record.wedding, EventKind::Wedding, events);
    FindOnDate(record.shoot, EventKind::Shoot, events);
    FindOnDate(record.appointment, EventKind::Appointment, events);
    FindYearly(record.birthday, record.lunarBirthday, events);
    FindAnniversary(record.wedding, events);
    FindFollowUps(record.shoot, events);
}

bool EventWindow::KeptAnniversary(int years) {
    return (years >= 1 && years <= 3) || (years >= 5 && years % 5 == 0);
}

QString EventWindow::Name(const Occurrence& event) const {
    switch (event.kind) {
    case EventKind::Wedding:
        return "佳期";
    case EventKind::Shoot:
        return "拍摄";
    case EventKind::Appointment:
        return "预约";
    case EventKind::Birthday:
        return "生日";
    case EventKind::LunarBirthday:
        return "农历生日";
    case EventKind::Anniversary:
        return QString("%1周年").arg(event.detail);
    case EventKind::FollowUp:
        return m_followUps[size_t(event.detail)].name;
    }
    return {};
}

void EventWindow::FindOnDate(std::string_view text, EventKind kind, std::vector<Occurrence>& events) const {
    if (const std::optional<QDate> date = SolarDate(text); date && Contains(*date))
        events.push_back({*date, kind});
}

void EventWindow::FindYearly(std::string_view birthday, bool lunar, std::vector<Occurrence>& events) const {
    const std::optional<int> monthDay = StoredDate::ReadMonthDay(birthday);
    if (!monthDay)
        return;
    const QHash<int, QDate>& days = lunar ? m_lunarDays : m_solarDays;
    if (const auto day = days.constFind(*monthDay); day != days.cend())
        events.push_back({*day, lunar ? EventKind::LunarBirthday : EventKind::Birthday});
}

void EventWindow::FindAnniversary(std::string_view wedding, std::vector<Occurrence>& events) const {
    const std::optional<QDate> date = SolarDate(wedding);
    if (!date)
        return;
    const auto day = m_solarDays.constFind(MonthDayKey(date->month(), date->day()));
    if (day == m_solarDays.cend())
        return;
    const int years = day->year() - date->year();
    if (KeptAnniversary(years))
        events.push_back({*day, EventKind::Anniversary, years});
}

void EventWindow::FindFollowUps(std::string_view shoot, std::vector<Occurrence>& events) const {
    const std::optional<QDate> date = SolarDate(shoot);
    if (!date)
        return;
    for (size_t rule = 0; rule < m_followUps.size(); ++rule)
        if (const QDate due = date->addDays(m_followUps[rule].days); Contains(due))
            events.push_back({due, EventKind::FollowUp, int(rule)});
}
