/*
 * Turns statements of the program's dialect into Sql::Statement through StatementParser and passes
 * them to the engine's overloads. When the parser refuses a statement, its reason is recorded as
 * the error. Query wraps the rows in a StaticResultSet, and InsertRows falls back to one InsertRow
 * per row.
 */
#include "db/core/DbConnection.h"

#include "db/core/StatementParser.h"
#include "db/core/StaticResultSet.h"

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

bool DbConnection::SetError(const QString& error, bool conflict) {
    m_error = error;
    // Every error set without the conflict flag clears that flag, so Conflict() speaks only of the
    // last failure.
    m_conflict = conflict;
    return false;
}


std::optional<std::vector<std::int64_t>> DbConnection::InsertRows(const QString& table, const QStringList& names,
                                                                  const QList<QStringList>& rows) {
    std::vector<std::int64_t> keys;
    keys.reserve(size_t(rows.size()));
    // Stops at the first failed row, and nothing here removes the rows inserted before it. An
    // empty list of rows gives an empty list of keys, not nullopt.
    for (const QStringList& row : rows) {
        const std::optional<std::int64_t> key = InsertRow(table, names, row, std::nullopt);
        if (!key)
            return std::nullopt;
        keys.push_back(*key);
    }
    return keys;
}
