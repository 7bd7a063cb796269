#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// One cell of a table written out: a text (kept as typed, leading zeros too), a number or a
// calendar date.
using SheetCell = std::variant<QString, double, QDate>;
using SheetRow = std::vector<SheetCell>;

// A table as the export files take it: a header line of texts and rows of typed cells, each row
// as long as the header.
struct SheetTable {
    QString name; // the sheet's name in a workbook
    QStringList headers;
    std::vector<SheetRow> rows;
};
