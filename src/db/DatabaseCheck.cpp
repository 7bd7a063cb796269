/*
 * Each check opens its own SqlConnection on the file with the password, runs one query and lets
 * the connection close on return. A file that does not open gives false, an empty list or -1, the
 * same answer as a file that fails the check, so a caller cannot tell the two apart.
 */
#include "db/DatabaseCheck.h"

#include "db/CustomerTable.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/Sqlite.h"

namespace DatabaseCheck {

bool IsProgramDatabase(const QString& path, const QString& password) {
    SqlConnection connection;
    if (!connection.Open(path, password))
        return false;
    // Each name in DataFiles::kTables must appear exactly once as a table in sqlite_master; an
    // index or view of that name does not count.
    for (const QString& table : DataFiles::kTables) {
        SqlStatement count(connection.Handle(),
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        if (!count.Bind({table}) || !count.Step() || sqlite3_column_int(count.Handle(), 0) != 1)
            return false;
    }
    return true;
}

bool PassesQuickCheck(const QString& path, const QString& password) {
    SqlConnection connection;
    if (!connection.Open(path, password))
        return false;
    SqlStatement check(connection.Handle(), "PRAGMA quick_check");
    if (!check.Bind({}) || !check.Step())
        return false;
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.Handle(), 0));
    // A sound file gives the single row "ok"; damage gives rows that describe it.
    return first && QByteArray(first) == "ok" && !check.Step() && !check.Failed();
}

QList<qint64> TableSummary(const QString& path, const QString& password) {
    SqlConnection connection;
    if (!connection.Open(path, password))
        return {};
    QList<qint64> summary;
    for (const QString& table : DataFiles::kTables) {
        SqlStatement rows(connection.Handle(), "SELECT count(*), coalesce(max(rowid), 0) FROM \"" + table + "\"");
        if (!rows.Bind({}) || !rows.Step())
            return {};
        // Two numbers per table, in kTables order: its row count and its highest rowid, 0 when it
        // is empty, so n tables give 2n numbers. One failing table empties the whole list.
        summary << sqlite3_column_int64(rows.Handle(), 0) << sqlite3_column_int64(rows.Handle(), 1);
    }
    return summary;
}

qint64 RecordCount(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password) ? RecordCount(connection) : -1;
}

// -1 marks a failure, so an empty customer table (0) is told apart from one that cannot be read.
qint64 RecordCount(const SqlConnection& connection) {
    SqlStatement count(connection.Handle(), "SELECT count(*) FROM \"" + CustomerTable::kTable + "\"");
    return count.Bind({}) && count.Step() ? sqlite3_column_int64(count.Handle(), 0) : -1;
}

} // namespace DatabaseCheck
