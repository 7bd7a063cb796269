#pragma once

#include <QList>
#include <QString>

class SqlConnection;

// Looks into a database file before the program relies on it as a copy of its data.
namespace DatabaseCheck {

// True when the file opens with the password and its schema is the program's (HasProgramSchema).
bool IsProgramDatabase(const QString& path, const QString& password);

// True when the database holds the five tables exactly as the program makes them, side tables
// (SideTables::All, Schema::FileOnlyTables) and their indexes only as the program makes them, and
// nothing else but the engine's own bookkeeping: no other table, column or index, no trigger or
// view, so that a file from elsewhere can bring data only, never code that runs on the next write.
bool HasProgramSchema(const SqlConnection& connection);

// True when the file opens with the password and the engine's quick check of every page finds
// nothing wrong.
bool PassesQuickCheck(const QString& path, const QString& password);

// For every table of the program its number of rows and its largest row key, in a fixed order;
// empty when the file cannot be read. Two files that hold the same writes give the same.
QList<qint64> TableSummary(const QString& path, const QString& password);

// The number of customer records in the file, or on an open connection; -1 when it cannot be read.
qint64 RecordCount(const QString& path, const QString& password);
qint64 RecordCount(const SqlConnection& connection);

} // namespace DatabaseCheck
