/*
 * Makes the tables of a database file from their listed definitions, using the file's column
 * types, and adds side tables that older files lack. It also defines the identity table kept only
 * in files and writes the first rows of a new database. CreateTables and AddMissingSideTables both
 * go through MakeTable, which runs a table's statement and then its index statements, stopping at
 * the first failure.
 */
#include "db/file/Schema.h"

#include "db/file/DatabaseIdentity.h"
#include "db/core/DbConnection.h"
#include "db/core/SettingsTables.h"
#include "db/core/SideTables.h"
#include "db/core/TableNames.h"

namespace Schema {

namespace {

const TableColumns::ColumnTypes kFileTypes = {"INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER", "TEXT"};

// Runs in order: the table must exist before its indexes. On failure the connection keeps the
// error of the statement that failed.
bool MakeTable(DbConnection& connection, const TableColumns::Table& table) {
    for (const QString& statement : FileTableStatements(table))
        if (!connection.ExecuteNative(statement))
            return false;
    return true;
}

} // namespace

bool CreateTables(DbConnection& connection) {
    // The five tables come first, then the side tables. There is no transaction here, so a failure
    // part way leaves the tables already made.
    for (const QList<TableColumns::Table>* list : {&TableColumns::Tables(), &SideTables::All()})
        for (const TableColumns::Table& table : *list)
            if (!MakeTable(connection, table))
                return false;
    return true;
}

bool AddMissingSideTables(DbConnection& connection) {
    const std::optional<QSet<QString>> there = TableNames(connection);
    // Without the list of existing tables nothing is made, since a table that exists would be made
    // twice.
    if (!there)
        return false;
    QList<TableColumns::Table> missing;
    for (const TableColumns::Table& table : SideTables::All())
        if (!there->contains(table.name))
            missing.append(table);
    if (missing.isEmpty())
        return true;
    // Whole or not at all: a table is never left without its indexes.
    if (!connection.ExecuteNative("BEGIN"))
        return false;
    for (const TableColumns::Table& table : missing)
        if (!MakeTable(connection, table)) {
            // The error is kept before ROLLBACK, which would replace the connection's last error.
            const QString error = connection.LastError();
            connection.ExecuteNative("ROLLBACK");
            return connection.SetError(error);
        }
    return connection.ExecuteNative("COMMIT");
}

QStringList FileTableStatements(const TableColumns::Table& table) {
    return QStringList{FileTableStatement(table)} + TableColumns::CreateIndexStatements(table);
}

QString FileTableStatement(const TableColumns::Table& table) {
    return CreateTableStatement(table, kFileTypes);
}

const QList<TableColumns::Table>& FileOnlyTables() {
    using TableColumns::Kind;
    // One table, with two text columns defaulting to empty text. DatabaseIdentity::Create makes it
    // from this first entry.
    static const QList<TableColumns::Table> tables = {
        {DatabaseIdentity::kTable,
         {{DatabaseIdentity::kIdColumn, Kind::Text, "''"}, {DatabaseIdentity::kPlaceColumn, Kind::Text, "''"}}},
    };
    return tables;
}

bool InsertFirstRows(DbConnection& connection, const FirstRows& rows) {
    // Stops at the first insert that fails. Rows already inserted stay unless the caller's
    // transaction undoes them.
    return connection.Execute(SystemSettingsTable::InsertFirstRow(), {rows.mirrorFolder}) &&
           connection.Execute(ReceptionistTable().InsertName(), {rows.receptionist}) &&
           connection.Execute(PackageTable().InsertName(), {rows.package}) &&
           connection.Execute("INSERT INTO admin (用户名, 密码) VALUES (?, ?)",
                              {rows.userName, rows.passwordHash});
}

} // namespace Schema
