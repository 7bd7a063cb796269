/*
 * Turns a StudioReport into one sheet table. Headers and Row build their columns in the same
 * order: a month label and a breakdown, couples compared with a year before, then, when amounts
 * are requested, both sums compared and their averages, and finally the VIP share and one count
 * per satisfaction grade. A comparison always takes three columns, so the rows stay aligned with
 * the headers.
 */
#include "reports/core/ReportSheet.h"

#include "db/core/CustomerFields.h"

#include <cmath>

namespace ReportSheet {
namespace {

using CustomerTable::COL_PACKAGE_PRICE;
using CustomerTable::COL_TOTAL_SPENDING;

// Shown where a ratio has a zero divisor.
const QString kNone = QStringLiteral("—");

QString Percent(double value) {
    return QString::number(value, 'f', 1) + "%";
}

SheetCell Number(qint64 value) {
    return double(value);
}

// A figure's cells: now, a year before, the change (texts where there is no year before).
void AddCompared(SheetRow& row, qint64 now, const std::optional<qint64>& before) {
    row.push_back(Number(now));
    // Without a year before, empty texts still fill both columns.
    row.push_back(before ? Number(*before) : SheetCell(QString()));
    row.push_back(before ? Change(now, *before) : QString());
}

SheetCell Average(qint64 sum, qint64 couples) {
    // The average is rounded to a whole number: 1000 over 3 couples gives 333.
    return couples == 0 ? SheetCell(kNone) : SheetCell(double(std::llround(double(sum) / double(couples))));
}

QStringList Headers(const ReportRequest& request) {
    QStringList headers = {QStringLiteral("月份"), BreakdownCaption(request.breakdown)};
    // A figure gets three headers: its name, "去年同期" before the short name, and the short name
    // followed by "变化".
    const auto compared = [&headers](const QString& name, const QString& shortName) {
        headers += {name, "去年同期" + shortName, shortName + "变化"};
    };
    compared(QStringLiteral("对数"), QStringLiteral("对数"));
    if (request.amounts) {
        compared(CustomerFields::Caption(COL_PACKAGE_PRICE), QStringLiteral("套系金额"));
        compared(CustomerFields::Caption(COL_TOTAL_SPENDING), QStringLiteral("消费总额"));
        headers += {QStringLiteral("平均套系金额"), QStringLiteral("平均消费总额")};
    }
    headers.append(QStringLiteral("VIP占比"));
    for (const char* grade : kSatisfactionGrades)
        headers.append(QString::fromUtf8(grade));
    return headers;
}

bool WholeLine(ReportLine::Kind kind) {
    return kind == ReportLine::Kind::Month || kind == ReportLine::Kind::Total ||
           kind == ReportLine::Kind::UnknownDate;
}

SheetRow Row(const ReportLine& line, bool amounts) {
    const Figures& now = line.now;
    const std::optional<Figures>& before = line.yearBefore;
    // Whole lines show "全部" in the breakdown column instead of a part.
    SheetRow row = {LineLabel(line), WholeLine(line.kind) ? QStringLiteral("全部") : line.part};
    // The member pointer picks the same figure from the year before, when there is one.
    const auto optional = [&before](qint64 Figures::*figure) {
        return before ? std::optional<qint64>((*before).*figure) : std::nullopt;
    };
    AddCompared(row, now.couples, optional(&Figures::couples));
    if (amounts) {
        AddCompared(row, now.packageSum, optional(&Figures::packageSum));
        AddCompared(row, now.spendingSum, optional(&Figures::spendingSum));
        row.push_back(Average(now.packageSum, now.couples));
        row.push_back(Average(now.spendingSum, now.couples));
    }
    // One VIP couple of three gives "33.3%".
    row.push_back(now.couples == 0 ? kNone : Percent(100.0 * double(now.vip) / double(now.couples)));
    // One cell per count in now.satisfaction, in its order.
    for (qint64 graded : now.satisfaction)
        row.push_back(Number(graded));
    return row;
}

} // namespace

SheetTable Table(const StudioReport& report) {
    const ReportRequest& request = report.Request();
    SheetTable table;
    table.name = QStringLiteral("统计报表");
    table.headers = Headers(request);
    for (const ReportLine& line : report.Lines())
        table.rows.push_back(Row(line, request.amounts));
    return table;
}

QString Change(qint64 now, qint64 before) {
    // With no base there is no percentage. For example, 105 against 100 gives "↑5.0%".
    if (before == 0)
        return kNone;
    const double change = 100.0 * double(now - before) / double(before);
    const QString percent = Percent(std::abs(change));
    // A change that rounds to zero, such as 10001 against 10000, shows "0.0%" with no arrow in
    // either direction.
    if (percent == Percent(0))
        return percent;
    return (change > 0 ? QStringLiteral("↑") : QStringLiteral("↓")) + percent;
}

} // namespace ReportSheet
