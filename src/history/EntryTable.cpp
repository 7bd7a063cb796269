/*
 * Sets up a table widget that cannot be edited and selects one row at a time, then fills it from
 * rows of text. FieldCaption maps a column's stored name to its caption in
 * CustomerFields::kFields.
 */
#include "history/EntryTable.h"

#include "db/core/CustomerFields.h"

#include <QHeaderView>

EntryTable::EntryTable(const QStringList& headers, const QString& name, QWidget* parent)
    : QTableWidget(parent) {
    setObjectName(name);
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void EntryTable::SetRows(const QList<QStringList>& rows) {
    clearContents();
    setRowCount(int(rows.size()));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    resizeColumnsToContents();
    // A filled table starts with its first row selected.
    if (rowCount() > 0)
        selectRow(0);
}

QString FieldCaption(const QString& column) {
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (column == QString::fromUtf8(field.stored))
            return QString::fromUtf8(field.caption);
    // An unknown column is shown under its own name.
    return column;
}
