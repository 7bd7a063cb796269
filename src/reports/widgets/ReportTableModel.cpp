/*
 * Turns a StudioReport into rows for a table view and for TablePainter. Show rebuilds the sheet
 * with ReportSheet::Table and pairs each sheet row with the kind of the report line at the same
 * index, inserting empty rows as gaps. data then styles each cell by that kind and by its column.
 */
#include "reports/widgets/ReportTableModel.h"

#include "reports/core/ReportSheet.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include <cmath>

namespace {

constexpr int kBreakdownColumn = 1;
const QString kIndent = "    ";

bool IsPart(ReportLine::Kind kind) {
    return kind == ReportLine::Kind::MonthPart || kind == ReportLine::Kind::TotalPart ||
           kind == ReportLine::Kind::UnknownPart;
}

} // namespace

QString CellText(const SheetCell& cell) {
    if (const double* number = std::get_if<double>(&cell)) {
        // Whole numbers get no decimals and others get one, grouped the Chinese way: 12345 shows
        // as "12,345" and 1234.5 as "1,234.5".
        const bool whole = std::trunc(*number) == *number;
        return QLocale(QLocale::Chinese, QLocale::China).toString(*number, 'f', whole ? 0 : 1);
    }
    if (const QDate* date = std::get_if<QDate>(&cell))
        return date->toString("yyyy-MM-dd");
    return std::get<QString>(cell);
}

// The table has a row for each line of the report, in its order.
void ReportTableModel::Show(const StudioReport& report) {
    beginResetModel();
    m_table = ReportSheet::Table(report);
    m_rows.clear();
    const std::vector<ReportLine>& lines = report.Lines();
    for (size_t i = 0; i < m_table.rows.size() && i < lines.size(); ++i) {
        // Each UnknownDate line after the first gets an empty view row before it, so from there on
        // view indices run ahead of sheet indices. For example, lines Month, MonthPart, Total,
        // UnknownDate give view rows 0, 1, 2, gap, 3.
        if (lines[i].kind == ReportLine::Kind::UnknownDate && i > 0)
            m_rows.push_back({std::nullopt, lines[i].kind});
        m_rows.push_back({i, lines[i].kind});
    }
    endResetModel();
}

void ReportTableModel::Clear() {
    beginResetModel();
    m_table = {};
    m_rows.clear();
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.headers.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    const Row& row = m_rows[size_t(index.row())];
    // A gap row has no value in any role; TablePainter relies on its missing alignment to leave it
    // blank.
    if (!row.sheetRow)
        return {};
    const SheetCell& cell = m_table.rows[*row.sheetRow][size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return IsPart(row.kind) && index.column() == kBreakdownColumn ? kIndent + CellText(cell) : CellText(cell);
    case Qt::TextAlignmentRole:
        return int(index.column() > kBreakdownColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A part's line repeats its month, which its month's line above says already.
        return IsPart(row.kind) && index.column() < kBreakdownColumn ? QBrush(Qt::gray) : QVariant();
    case Qt::FontRole: {
        // Months, the total and the unknown-date lines are bold; the breakdown's parts keep the
        // normal font.
        if (IsPart(row.kind))
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_table.headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
