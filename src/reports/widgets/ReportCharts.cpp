/*
 * Builds the report window's two charts from a report already read: the months as bars of the
 * chosen figure beside the year before, and a pie of the breakdown's shares of the period's total.
 * Each chart is a new QChart that the caller takes over. The Chart and ValueAxis helpers give
 * titles, legends and axes their fonts, all sized from fontPixels.
 */
#include "reports/widgets/ReportCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace {

// Up to this many, the value axis counts in whole steps of one.
constexpr int kStepByOne = 10;

QChart* Chart(const QString& title, int fontPixels) {
    auto* chart = new QChart;
    chart->setTitle(title);
    // The title runs a quarter larger than the other texts: 16 pixels give 20.
    chart->setTitleFont(PixelFont(fontPixels * 5 / 4, true));
    chart->legend()->setFont(PixelFont(fontPixels));
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// "1月" within one year; "2025年12月" when the period spans years.
QString MonthCaption(QDate month, const ReportPeriod& period) {
    return period.First().year() == period.Last().year() ? QString("%1月").arg(month.month()) : MonthText(month);
}

QValueAxis* ValueAxis(qint64 highest, int fontPixels) {
    auto* axis = new QValueAxis;
    axis->setLabelsFont(PixelFont(fontPixels));
    axis->setLabelFormat("%.0f");
    // A highest of 0, as for a period with no couples, still makes a range of 0 to 1, so the axis
    // never collapses.
    const qint64 top = std::max<qint64>(highest, 1);
    axis->setRange(0, double(top));
    // With a top of 4 the ticks are 0, 1, 2, 3, 4, whole steps of one; above 10 Qt picks round
    // ticks and may widen the range to reach them.
    if (top <= kStepByOne)
        axis->setTickCount(int(top) + 1);
    else
        axis->applyNiceNumbers();
    return axis;
}

} // namespace

QFont PixelFont(int pixels, bool bold) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

namespace ReportCharts {

QChart* MonthBars(const StudioReport& report, ChartValue value, int fontPixels) {
    const ReportPeriod& period = report.Request().period;
    auto* now = new QBarSet(period.Text());
    auto* before = new QBarSet("去年同期");
    QStringList months;
    qint64 highest = 0;
    for (const ReportLine& line : report.Lines()) {
        // Only the months' own lines make bars, one pair per month in the report's order; parts,
        // the total and the unknown dates are skipped.
        if (line.kind != ReportLine::Kind::Month)
            continue;
        const qint64 thisYear = ValueOf(line.now, value);
        // A line without year-before figures gets a bar of 0 beside it.
        const qint64 lastYear = line.yearBefore ? ValueOf(*line.yearBefore, value) : 0;
        now->append(double(thisYear));
        before->append(double(lastYear));
        // highest covers both sets, so neither year's bars run off the axis.
        highest = std::max({highest, thisYear, lastYear});
        months.append(MonthCaption(line.month, period));
    }
    auto* series = new QBarSeries;
    series->append(now);
    series->append(before);
    QChart* chart = Chart("每月" + ChartValueCaption(value), fontPixels);
    chart->addSeries(series);
    auto* monthAxis = new QBarCategoryAxis;
    monthAxis->append(months);
    monthAxis->setLabelsFont(PixelFont(fontPixels));
    chart->addAxis(monthAxis, Qt::AlignBottom);
    series->attachAxis(monthAxis);
    QValueAxis* valueAxis = ValueAxis(highest, fontPixels);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart* PartPie(const StudioReport& report, ChartValue value, int fontPixels) {
    auto* series = new QPieSeries;
    for (const ReportLine& line : report.Lines()) {
        const qint64 share = ValueOf(line.now, value);
        // Only the whole period's parts make slices, and only those with a share above 0; the
        // unknown dates never count.
        if (line.kind != ReportLine::Kind::TotalPart || share <= 0)
            continue;
        QPieSlice* slice = series->append(line.part, double(share));
        slice->setLabelFont(PixelFont(fontPixels));
        slice->setLabelVisible(true);
    }
    QChart* chart = Chart(QString("按%1：%2").arg(BreakdownCaption(report.Request().breakdown),
                                                  ChartValueCaption(value)),
                          fontPixels);
    chart->addSeries(series);
    chart->legend()->hide();
    return chart;
}

} // namespace ReportCharts
