#pragma once

#include "reports/core/StudioReport.h"

#include <QString>

// The figure the charts show.
enum class ChartValue { Couples, PackageSum, SpendingSum };

// "对数", "套系金额", "前后期消费总额".
QString ChartValueCaption(ChartValue value);
qint64 ValueOf(const Figures& figures, ChartValue value);
