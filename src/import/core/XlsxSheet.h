#pragma once

#include "import/core/Sheet.h"

#include <QString>

#include <optional>

// The first worksheet of an Excel workbook (.xlsx): texts from the shared strings or inline,
// numbers as the digits the file holds, and a day number in a cell shown as a date as that date
// (yyyy-MM-dd).
namespace XlsxSheet {

// Nothing, with the reason in `error`, when the file is no workbook that can be read.
std::optional<Sheet> Read(const QString& path, QString* error);

} // namespace XlsxSheet
