/*
 * Statements given as text are parsed by StatementParser into an Sql::Statement first. A parse
 * failure is recorded through SetError, and the call returns false or null without reaching the
 * engine; a parsed statement goes on to the overload that takes an Sql::Statement. OpenDataSource
 * picks the engine from the data source: a PostgreSQL connection for a server, otherwise the
 * encrypted file.
 */
#include "db/DbConnection.h"

#include "db/PgConnection.h"
#include "db/SqlConnection.h"
#include "db/StatementParser.h"
#include "db/StaticResultSet.h"

std::optional<Sql::Statement> DbConnection::Parse(const QString& statement, const QStringList& params) {
    QString error;
    std::optional<Sql::Statement> parsed = StatementParser::Parse(statement, params, &error);
    if (!parsed)
        SetError(error);
    return parsed;
}

bool DbConnection::Execute(const QString& statement, const QStringList& params) {
    const std::optional<Sql::Statement> parsed = Parse(statement, params);
    return parsed && Execute(*parsed);
}

std::unique_ptr<StaticResultSet> DbConnection::Query(const QString& statement, const QStringList& params) {
    const std::optional<Sql::Statement> parsed = Parse(statement, params);
    return parsed ? Query(*parsed) : nullptr;
}

std::unique_ptr<StaticResultSet> DbConnection::Query(const Sql::Statement& statement) {
    // Rows are written back to the table they were read from, by their key.
    auto rows = std::make_unique<StaticResultSet>(this, statement.ReadsTableRows() ? statement.table.text
                                                                                   : QString());
    // Load runs the statement and keeps its rows; on failure its message becomes this connection's
    // error and the caller gets null.
    if (!rows->Load(statement)) {
        SetError(rows->LastError());
        return nullptr;
    }
    return rows;
}

bool DbConnection::Select(const QString& statement, const QStringList& params, RowSink& sink) {
    const std::optional<Sql::Statement> parsed = Parse(statement, params);
    return parsed && Select(*parsed, sink);
}

// Always returns false, so a failing method can end with return SetError(...); the conflict flag
// is kept beside the message.
bool DbConnection::SetError(const QString& error, bool conflict) {
    m_error = error;
    m_conflict = conflict;
    return false;
}

// error is written only when opening fails, and it must then point to a string.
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
