/*
 * Opens a file or server source as a DbConnection and adds the side tables an older database
 * lacks. A file is left to Schema's own routine; on a server, the first missing side table runs
 * the whole side-table and desks-role script in one transaction and returns, so one pass makes
 * them all. A failure rolls back and keeps the original error.
 */
#include "db/DataSourceOpen.h"

#include "db/core/SideTables.h"
#include "db/core/TableNames.h"
#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "db/server/PgConnection.h"
#include "db/server/ServerSchema.h"

std::unique_ptr<DbConnection> OpenDataSource(const DataSource& source, QString* error) {
    if (source.IsServer()) {
        auto server = std::make_unique<PgConnection>();
        if (server->Open(source.server))
            return server;
        *error = server->LastError();
        return nullptr;
    }
    auto file = std::make_unique<SqlConnection>();
    if (file->Open(source.path, source.password))
        return file;
    *error = file->LastError();
    return nullptr;
}

bool AddMissingSideTables(DbConnection& connection) {
    if (!connection.Shared())
        return Schema::AddMissingSideTables(connection);
    const std::optional<QSet<QString>> there = TableNames(connection);
    if (!there)
        return false;
    for (const TableColumns::Table& table : SideTables::All()) {
        if (there->contains(table.name))
            continue;
        if (connection.ExecuteNative("BEGIN") &&
            connection.ExecuteNative(ServerSchema::SideTablesScript() + ServerSchema::DesksRoleScript()) &&
            connection.ExecuteNative("COMMIT"))
            return true;
        const QString error = connection.LastError();
        connection.ExecuteNative("ROLLBACK");
        return connection.SetError(error);
    }
    return true;
}
