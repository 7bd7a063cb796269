#include "db/DataSourceOpen.h"

#include "db/file/SqlConnection.h"
#include "db/server/PgConnection.h"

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
