#pragma once

#include "export/core/SheetTable.h"
#include "reports/core/StudioReport.h"

#include <QAbstractTableModel>

#include <optional>

// A cell of the report's table as the window and the page show it: numbers right-aligned with
// thousands marked.
QString CellText(const SheetCell& cell);

// The report's table (ReportSheet::Table) for a table view: the months and the total in bold,
// the breakdown's lines indented under them, the lines of unknown dates apart after the total.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void Show(const StudioReport& report);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    // A line of the view: a row of the table, or the gap before the unknown dates.
    struct Row {
        std::optional<size_t> sheetRow;
        ReportLine::Kind kind = ReportLine::Kind::Month;
    };

    SheetTable m_table;
    std::vector<Row> m_rows;
};
