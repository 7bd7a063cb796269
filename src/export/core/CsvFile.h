#pragma once

#include "export/core/SheetTable.h"

#include <QByteArray>

// A table as comma-separated text (RFC 4180: lines end in CRLF; a field holding a comma, a quote
// or a line break is quoted, its quotes doubled). Dates are written "yyyy-MM-dd", numbers as
// plain digits.
namespace CsvFile {

// UTF-8 with a byte order mark, so Excel reads it as UTF-8; or GB18030, as Chinese Excel reads a
// CSV without one.
enum class Encoding { Utf8WithBom, Gb18030 };

QByteArray Write(const SheetTable& table, Encoding encoding);

// A text field as the file holds it. A text Excel would take for a formula (it begins with
// =, +, -, @, a tab or a carriage return) is led by an apostrophe, so opening the file never
// runs what a record holds.
QString Field(const QString& text);

} // namespace CsvFile
