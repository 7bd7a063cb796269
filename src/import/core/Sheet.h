#pragma once

#include <QList>
#include <QStringList>

// The cells of a spreadsheet's first sheet or of a delimited text file, row by row; the first
// row holds the headers. Cells are texts as the file shows them (an Excel number as its digits, an Excel date as yyyy-MM-dd).
using Sheet = QList<QStringList>;
