#pragma once

#include <QString>

// The program writes its statements in a dialect of its own (SELECT TOP n, true, ? parameters,
// LIKE without an escape character that ignores the case of Latin letters); these functions turn
// them into SQLite and PostgreSQL statements that mean the same. Its date functions (cdate,
// monthday) are given to every file connection by StoredDate and made on a server with its tables.
namespace Dialect {

// TOP n becomes LIMIT n and the constants true/false become 1/0; quoted text is left alone.
QString TranslateStatement(const QString& statement);

// As TranslateStatement, and the row's rowid is selected as an extra first column so that
// a row of the result can be written back to its table.
QString TranslateQuery(const QString& statement);

// As TranslateStatement for PostgreSQL: ? becomes $1, $2, ...; LIKE becomes ILIKE without an
// escape character (the server's texts compare in the "C" collation, so only Latin letters
// fold); TOP n becomes LIMIT n; true and false stay what they are.
QString TranslateServerStatement(const QString& statement);

// As TranslateServerStatement, with `firstColumns` (the row's key and version, each followed
// by a comma) selected first.
QString TranslateServerQuery(const QString& statement, const QString& firstColumns);

// The table a single-table SELECT reads from, without the brackets or quotes around its name;
// empty when the statement names none.
QString QueryTable(const QString& statement);

// A table or column name in double quotes, as both engines read it.
QString QuoteName(const QString& name);

} // namespace Dialect
