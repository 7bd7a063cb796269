#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The stretch of time a report covers: whole months, quarters or years, from one to another.
enum class PeriodUnit { Month, Quarter, Year };

class ReportPeriod {
  public:
    ReportPeriod() = default;
    // From the month or quarter `fromPart` (1-12 or 1-4; ignored for years) of `fromYear` to the
    // `toPart` of `toYear`, both whole. A "to" before the "from" is the "from" alone.
    static ReportPeriod Of(PeriodUnit unit, int fromYear, int fromPart, int toYear, int toPart);

    PeriodUnit Unit() const { return m_unit; }
    QDate First() const { return m_first; }
    QDate Last() const { return m_last; }
    // The first day of every month of the period, in order.
    QList<QDate> Months() const;
    // The same months a year earlier.
    ReportPeriod YearBefore() const;
    // "2026年", "2026年第1季度–2026年第3季度", "2026年1月–2026年6月".
    QString Text() const;

    bool operator==(const ReportPeriod&) const = default;

  private:
    PeriodUnit m_unit = PeriodUnit::Year;
    QDate m_first;
    QDate m_last;
};

// "2026年1月".
QString MonthText(QDate month);
