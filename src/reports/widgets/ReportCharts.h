#pragma once

#include "reports/widgets/ReportChartValue.h"

#include <QFont>

class QChart;

// The program's font at `pixels` of the device it draws on (or of the chart's own units).
QFont PixelFont(int pixels, bool bold = false);

// The report's two charts. Their texts are sized in pixels of the chart, so a chart looks the
// same on the screen, on a page and in a picture, whatever the device's resolution.
namespace ReportCharts {

// The period's months as bars of `value`, beside the same months a year earlier ("去年同期").
QChart* MonthBars(const StudioReport& report, ChartValue value, int fontPixels);
// The breakdown's shares of `value` over the whole period.
QChart* PartPie(const StudioReport& report, ChartValue value, int fontPixels);

} // namespace ReportCharts
