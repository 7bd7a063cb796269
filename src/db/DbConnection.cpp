#include "db/DbConnection.h"

#include "db/Dialect.h"
#include "db/PgConnection.h"
#include "db/SqlConnection.h"
#include "db/StaticResultSet.h"

std::unique_ptr<StaticResultSet> DbConnection::Query(const QString& statement, const QStringList& params) {
    auto rows = std::make_unique<StaticResultSet>(this, Dialect::QueryTable(statement));
    if (!rows->Load(statement, params)) {
        SetError(rows->LastError());
        return nullptr;
    }
    return rows;
}

bool DbConnection::SetError(const QString& error, bool conflict) {
    m_error = error;
    m_conflict = conflict;
    return false;
}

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
