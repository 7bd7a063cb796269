/*
 * Names and picks the one figure of a Figures that the charts show: 对数 as a fixed text, the two
 * amounts by their columns' captions.
 */
#include "reports/widgets/ReportChartValue.h"

#include "db/core/CustomerFields.h"

QString ChartValueCaption(ChartValue value) {
    switch (value) {
    case ChartValue::Couples:
        return "对数";
    case ChartValue::PackageSum:
        return CustomerFields::Caption(CustomerTable::COL_PACKAGE_PRICE);
    case ChartValue::SpendingSum:
        return CustomerFields::Caption(CustomerTable::COL_TOTAL_SPENDING);
    }
    // Reached only by a value outside the enum's three, which gets an empty caption.
    return {};
}

qint64 ValueOf(const Figures& figures, ChartValue value) {
    switch (value) {
    case ChartValue::Couples:
        return figures.couples;
    case ChartValue::PackageSum:
        return figures.packageSum;
    case ChartValue::SpendingSum:
        return figures.spendingSum;
    }
    return 0;
}
