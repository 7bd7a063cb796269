#pragma once

#include "export/core/SheetTable.h"
#include "reports/core/StudioReport.h"

// A report as a table of texts and numbers: what the window shows, prints and exports alike.
// Columns: 月份, the breakdown, 对数 with the year before and the change, 套系金额 and
// 前后期消费总额 with theirs, the averages per couple, VIP占比 and the satisfaction grades. The
// amounts' columns are left out of a report read without them.
namespace ReportSheet {

SheetTable Table(const StudioReport& report);
// The change from `before` to `now` as "↑12.5%", "↓3.0%", "0.0%"; "—" when there was nothing
// before. Arrows, not signs: a spreadsheet would take a text led by + or - for a formula.
QString Change(qint64 now, qint64 before);

} // namespace ReportSheet
