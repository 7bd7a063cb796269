#pragma once

#include <QStringList>
#include <QTableWidget>

// A read-only table of text rows, one row selected at a time: what the history and the trash
// windows list.
class EntryTable : public QTableWidget {
  public:
    EntryTable(const QStringList& headers, const QString& name, QWidget* parent);
    void SetRows(const QList<QStringList>& rows);
};

// The caption the editor shows for a column of 列表; the column itself when it has none.
QString FieldCaption(const QString& column);
