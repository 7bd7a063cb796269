#pragma once

#include "reports/core/StudioReport.h"
#include "reports/widgets/ReportChartValue.h"

#include <QImage>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QRectF;

// A report laid out for paper or a picture: the title, the period, the date field and the
// breakdown, the two charts, then the table. On paper the table runs over as many landscape pages
// as it needs, its header on each.
class ReportPrint {
  public:
    // `table` shows the report's table (ReportTableModel); both are only lent.
    ReportPrint(const StudioReport& report, const QAbstractItemModel& table, ChartValue value);

    // False when the printer could not take a page.
    bool Print(QPrinter& printer) const;
    // Everything in one picture.
    QImage Picture() const;

  private:
    // The heading and the charts; returns where the table begins.
    double DrawTop(QPainter& painter) const;
    double HeadingHeight() const;
    void DrawHeading(QPainter& painter) const;
    void DrawCharts(QPainter& painter, double top) const;

    const StudioReport& m_report;
    const QAbstractItemModel& m_table;
    ChartValue m_value;
};
