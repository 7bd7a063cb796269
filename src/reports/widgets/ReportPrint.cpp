/*
 * Lays a report out in units 1000 wide, whatever the device, and draws it onto printer pages or
 * into one image. DrawTop draws the heading and both charts and returns the y where the table
 * starts. TablePainter then draws the table from the same item model the window shows. Print
 * scales the units to the page width and breaks the table over pages. Picture sizes one image tall
 * enough for everything, using HeadingHeight, which must match what DrawHeading draws.
 */
#include "reports/widgets/ReportPrint.h"

#include "db/core/CustomerFields.h"
#include "reports/widgets/ReportCharts.h"
#include "reports/widgets/TablePainter.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Everything is laid out across this many units, whatever the device.
constexpr double kWidth = 1000;
constexpr double kChartsHeight = 330;
// The bar chart's share of the width; the pie takes the rest.
constexpr double kBarsShare = 0.62;
constexpr double kGap = 12;
constexpr int kTitlePixels = 22;
constexpr int kTextPixels = 11;
constexpr int kChartPixels = 10;
constexpr int kTablePixels = 9;
// The picture's width in pixels and its margin in units.
constexpr int kPictureWidth = 1800;
constexpr double kPictureMargin = 20;

// A chart drawn into `area` through a scene of its own, which owns it.
void DrawChart(QPainter& painter, QChart* chart, const QRectF& area) {
    // Once added, the chart belongs to the scene and is deleted with it when this function ends,
    // so each call needs a freshly made chart.
    QGraphicsScene scene;
    scene.addItem(chart);
    const QRectF bounds(QPointF(0, 0), area.size());
    chart->setGeometry(bounds);
    // The chart is sized and its layout settled before rendering, so its axes and legend are
    // placed for this area rather than for a default size.
    chart->layout()->activate();
    scene.setSceneRect(bounds);
    scene.render(&painter, area, bounds);
}

} // namespace

ReportPrint::ReportPrint(const StudioReport& report, const QAbstractItemModel& table, ChartValue value)
    : m_report(report), m_table(table), m_value(value) {}

double ReportPrint::HeadingHeight() const {
    // A title line, then a text line and a half, then the gap: the same rectangles that
    // DrawHeading fills.
    return QFontMetricsF(PixelFont(kTitlePixels, true)).height() + QFontMetricsF(PixelFont(kTextPixels)).height() * 1.5 + kGap;
}

void ReportPrint::DrawHeading(QPainter& painter) const {
    const QFontMetricsF title(PixelFont(kTitlePixels, true));
    painter.setFont(PixelFont(kTitlePixels, true));
    painter.drawText(QRectF(0, 0, kWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter, "统计报表");
    const ReportRequest& request = m_report.Request();
    const QString line = QString("%1　　日期：%2　　分类：%3")
                             .arg(request.period.Text(), CustomerFields::Caption(request.dateColumn),
                                  BreakdownCaption(request.breakdown));
    painter.setFont(PixelFont(kTextPixels));
    painter.drawText(QRectF(0, title.height(), kWidth, QFontMetricsF(PixelFont(kTextPixels)).height() * 1.5),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
}

void ReportPrint::DrawCharts(QPainter& painter, double top) const {
    const double barsWidth = kWidth * kBarsShare;
    DrawChart(painter, ReportCharts::MonthBars(m_report, m_value, kChartPixels),
              QRectF(0, top, barsWidth - kGap / 2, kChartsHeight));
    DrawChart(painter, ReportCharts::PartPie(m_report, m_value, kChartPixels),
              QRectF(barsWidth + kGap / 2, top, kWidth - barsWidth - kGap / 2, kChartsHeight));
}

double ReportPrint::DrawTop(QPainter& painter) const {
    DrawHeading(painter);
    DrawCharts(painter, HeadingHeight());
    return HeadingHeight() + kChartsHeight + kGap;
}

bool ReportPrint::Print(QPrinter& printer) const {
    // This is set before begin so that the first page is landscape too, not only later ones.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Example: a viewport 5000 device pixels wide and 3500 high gives a scale of 5 and a page 700
    // units tall.
    const double scale = painter.viewport().width() / kWidth;
    const double pageHeight = painter.viewport().height() / scale;
    painter.scale(scale, scale);
    double top = DrawTop(painter);
    const TablePainter table(m_table, kTablePixels, kWidth);
    top += table.DrawHeader(painter, top);
    for (int row = 0; row < table.Rows(); ++row) {
        // A row that would cross the bottom of the page starts a new page. That page gets the
        // table header at its top but no heading or charts.
        if (top + table.RowHeight() > pageHeight) {
            if (!printer.newPage())
                return false;
            top = table.DrawHeader(painter, 0);
        }
        top += table.DrawRow(painter, row, top);
    }
    return painter.end();
}

QImage ReportPrint::Picture() const {
    const TablePainter table(m_table, kTablePixels, kWidth);
    const double height = HeadingHeight() + kChartsHeight + kGap + table.HeaderHeight() +
                          table.Rows() * table.RowHeight() + 2 * kPictureMargin;
    // The 1800 pixels cover the 1000 units plus a margin on each side, so the scale is 1800 /
    // 1040, about 1.73 pixels per unit.
    const double scale = kPictureWidth / (kWidth + 2 * kPictureMargin);
    QImage picture(kPictureWidth, int(std::ceil(height * scale)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(kPictureMargin, kPictureMargin);
    double top = DrawTop(painter);
    top += table.DrawHeader(painter, top);
    for (int row = 0; row < table.Rows(); ++row)
        top += table.DrawRow(painter, row, top);
    return picture;
}
