#include "db/file/DatabaseCheck.h"

#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"

#include <QHash>
#include <QRegularExpression>

namespace DatabaseCheck {

namespace {

// The engine keeps a table's statement as it was written, apart from its blanks.
QString WithoutBlanks(const QString& statement) {
    static const QRegularExpression blanksAround(R"(\s*([(),;])\s*)");
    QString text = statement.simplified().replace(blanksAround, "\\1");
    if (text.endsWith(';'))
        text.chop(1);
    return text;
}

// "CREATE TABLE name (" or "CREATE INDEX name ON".
QString ObjectName(const QString& statement) {
    return statement.section(' ', 2, 2);
}

// The statement of every table and index the program makes, by name.
QHash<QString, QString> ProgramObjects() {
    QHash<QString, QString> objects;
    for (const QList<TableColumns::Table>* list :
         {&TableColumns::Tables(), &SideTables::All(), &Schema::FileOnlyTables()})
        for (const TableColumns::Table& table : *list)
            for (const QString& statement : Schema::FileTableStatements(table))
                objects.insert(ObjectName(statement), WithoutBlanks(statement));
    return objects;
}

QString Text(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

// What the engine makes for itself: sqlite_sequence for the numbering columns, statistics
// tables, the indexes behind a table's own constraints (they have no statement of their own).
// Names beginning with sqlite_ cannot be given by a CREATE statement.
bool IsEngineObject(const QString& type, const QString& name, bool hasStatement) {
    return name.startsWith("sqlite_") &&
           (type == "table" || (type == "index" && name.startsWith("sqlite_autoindex_") && !hasStatement));
}

} // namespace

bool IsProgramDatabase(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password) && HasProgramSchema(connection);
}

bool HasProgramSchema(const SqlConnection& connection) {
    static const QHash<QString, QString> programObjects = ProgramObjects();
    SqlStatement objects(connection.Handle(), "SELECT type, name, sql FROM sqlite_master");
    if (!objects.Bind({}))
        return false;
    QStringList tables;
    while (objects.Step()) {
        const QString type = Text(objects.Handle(), 0);
        const QString name = Text(objects.Handle(), 1);
        const bool hasStatement = sqlite3_column_type(objects.Handle(), 2) != SQLITE_NULL;
        if (IsEngineObject(type, name, hasStatement))
            continue;
        const QString statement = WithoutBlanks(Text(objects.Handle(), 2));
        if ((type != "table" && type != "index") || !programObjects.contains(name) ||
            statement != programObjects.value(name) || !statement.startsWith("CREATE " + type.toUpper() + " "))
            return false;
        tables.append(name);
    }
    if (objects.Failed())
        return false;
    for (const QString& table : DataFiles::kTables)
        if (!tables.contains(table))
            return false;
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
        summary << sqlite3_column_int64(rows.Handle(), 0) << sqlite3_column_int64(rows.Handle(), 1);
    }
    return summary;
}

qint64 RecordCount(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password) ? RecordCount(connection) : -1;
}

qint64 RecordCount(const SqlConnection& connection) {
    SqlStatement count(connection.Handle(), "SELECT count(*) FROM \"" + CustomerTable::kTable + "\"");
    return count.Bind({}) && count.Step() ? sqlite3_column_int64(count.Handle(), 0) : -1;
}

} // namespace DatabaseCheck
