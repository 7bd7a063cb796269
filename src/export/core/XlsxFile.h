#pragma once

#include "export/core/SheetTable.h"

#include <QByteArray>

#include <optional>

// An Excel workbook (written by libxlsxwriter) of one sheet: the headers in bold over a frozen
// first row, texts as text cells, numbers as numbers and dates as dates shown "yyyy-mm-dd".
namespace XlsxFile {

// The workbook's bytes; nothing when it could not be made (`error` says why).
std::optional<QByteArray> Write(const SheetTable& table, QString* error);

} // namespace XlsxFile
