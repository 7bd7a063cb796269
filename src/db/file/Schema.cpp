#include "db/file/Schema.h"

#include "db/file/DatabaseIdentity.h"
#include "db/core/DbConnection.h"
#include "db/core/SettingsTables.h"

namespace Schema {

namespace {

const TableColumns::ColumnTypes kFileTypes = {"INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER", "TEXT"};

} // namespace

bool CreateTables(DbConnection& connection) {
    for (const TableColumns::Table& table : TableColumns::Tables()) {
        if (!connection.ExecuteNative(FileTableStatement(table)))
            return false;
    }
    return true;
}

QString FileTableStatement(const TableColumns::Table& table) {
    return CreateTableStatement(table, kFileTypes);
}

const QList<TableColumns::Table>& SideTables() {
    using TableColumns::Kind;
    static const QList<TableColumns::Table> tables = {
        {DatabaseIdentity::kTable,
         {{DatabaseIdentity::kIdColumn, Kind::Text, "''"}, {DatabaseIdentity::kPlaceColumn, Kind::Text, "''"}}},
    };
    return tables;
}

bool InsertFirstRows(DbConnection& connection, const FirstRows& rows) {
    return connection.Execute(SystemSettingsTable::InsertFirstRow(), {rows.mirrorFolder}) &&
           connection.Execute(ReceptionistTable().InsertName(), {rows.receptionist}) &&
           connection.Execute(PackageTable().InsertName(), {rows.package}) &&
           connection.Execute("INSERT INTO admin (用户名, 密码) VALUES (?, ?)",
                              {rows.userName, rows.passwordHash});
}

} // namespace Schema
