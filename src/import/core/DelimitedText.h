#pragma once

#include "import/core/Sheet.h"

#include <QChar>
#include <QString>

// Rows of a CSV or text file: fields separated by commas, semicolons or tabs, a field in double
// quotes may hold separators, line breaks and doubled quotes.
namespace DelimitedText {

// The separator of the header line: the most frequent of tab, semicolon and comma outside
// quotes; a comma when there is none.
QChar DetectSeparator(const QString& text);

// The rows of `text`; blank lines are left out.
Sheet Read(const QString& text, QChar separator);

} // namespace DelimitedText
