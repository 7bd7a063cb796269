/*
 * Builds report periods of whole months, quarters or years, stored as a first and a last day.
 * Out-of-range parts are clamped to a valid first month, and the last day is found by stepping one
 * part past the last part's first month and going back one day. Text labels the first and last
 * parts.
 */
#include "reports/core/ReportPeriod.h"

#include <algorithm>

namespace {

// The first month of a unit's part: a quarter's first month, January of a year.
int FirstMonth(PeriodUnit unit, int part) {
    switch (unit) {
    case PeriodUnit::Month:
        // Out-of-range parts are clamped: month 13 becomes 12, and quarter 0 becomes quarter 1
        // (January); quarter 3 starts in month 7.
        return std::clamp(part, 1, 12);
    case PeriodUnit::Quarter:
        return 3 * (std::clamp(part, 1, 4) - 1) + 1;
    case PeriodUnit::Year:
        break;
    }
    return 1;
}

int MonthsPerPart(PeriodUnit unit) {
    return unit == PeriodUnit::Month ? 1 : unit == PeriodUnit::Quarter ? 3 : 12;
}

QString PartText(PeriodUnit unit, QDate first) {
    switch (unit) {
    case PeriodUnit::Month:
        return MonthText(first);
    case PeriodUnit::Quarter:
        return QString("%1年第%2季度").arg(first.year()).arg((first.month() - 1) / 3 + 1);
    case PeriodUnit::Year:
        break;
    }
    return QString("%1年").arg(first.year());
}

} // namespace

ReportPeriod ReportPeriod::Of(PeriodUnit unit, int fromYear, int fromPart, int toYear, int toPart) {
    ReportPeriod period;
    period.m_unit = unit;
    period.m_first = QDate(fromYear, FirstMonth(unit, fromPart), 1);
    QDate toFirst = QDate(toYear, FirstMonth(unit, toPart), 1);
    // An invalid or earlier "to" falls back to the "from" part.
    if (!toFirst.isValid() || toFirst < period.m_first)
        toFirst = period.m_first;
    // Quarters 2 to 3 of 2026: toFirst is 2026-07-01, three months on is 10-01, and one day back
    // is 09-30.
    period.m_last = toFirst.addMonths(MonthsPerPart(unit)).addDays(-1);
    return period;
}

QList<QDate> ReportPeriod::Months() const {
    QList<QDate> months;
    // A default period has invalid dates, so it lists no months.
    for (QDate month = m_first; month.isValid() && month <= m_last; month = month.addMonths(1))
        months.append(month);
    return months;
}

ReportPeriod ReportPeriod::YearBefore() const {
    ReportPeriod before = *this;
    before.m_first = m_first.addYears(-1);
    // The last day of the same month: February's 29th falls on the 28th a year earlier.
    const QDate lastMonth = QDate(m_last.year() - 1, m_last.month(), 1);
    before.m_last = lastMonth.addMonths(1).addDays(-1);
    return before;
}

QString ReportPeriod::Text() const {
    // The first month of the last part: a last day of 2026-09-30 in quarters gives 2026-09-01
    // moved back two months, that is 2026-07-01.
    const QDate lastPart = QDate(m_last.year(), m_last.month(), 1).addMonths(1 - MonthsPerPart(m_unit));
    const QString first = PartText(m_unit, m_first);
    return lastPart == m_first ? first : first + "–" + PartText(m_unit, lastPart);
}

QString MonthText(QDate month) {
    return QString("%1年%2月").arg(month.year()).arg(month.month());
}
