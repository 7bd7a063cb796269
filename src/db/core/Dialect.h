#pragma once

#include <QString>

// What the program's statements share on both engines. Statements themselves are structures
// that each engine renders (see Statement.h); texts of the program's dialect are read into them
// by StatementParser. Its date functions (cdate, monthday) are given to every file connection by
// StoredDate and made on a server with its tables.
namespace Dialect {

// A table or column name in double quotes, as both engines read it.
QString QuoteName(const QString& name);

} // namespace Dialect
