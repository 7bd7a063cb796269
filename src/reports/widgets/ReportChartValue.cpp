#include "reports/widgets/ReportChartValue.h"

QString ChartValueCaption(ChartValue value) {
    switch (value) {
    case ChartValue::Couples:
        return "对数";
    case ChartValue::PackageSum:
        return "套系金额";
    case ChartValue::SpendingSum:
        return "前后期消费总额";
    }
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
