#pragma once

#include <QString>

// The program writes its statements in a dialect of its own (SELECT TOP n, true); these
// functions turn them into SQLite statements. Its date functions (cdate, monthday) are
// given to every connection by StoredDate.
namespace Dialect {

// TOP n becomes LIMIT n and the constants true/false become 1/0; quoted text is left alone.
QString TranslateStatement(const QString& statement);

// As TranslateStatement, and the row's rowid is selected as an extra first column so that
// a row of the result can be written back to its table.
QString TranslateQuery(const QString& statement);

// The table a single-table SELECT reads from, without the brackets or quotes around its name;
// empty when the statement names none.
QString QueryTable(const QString& statement);

} // namespace Dialect
