/*
 * Builds a test's customer database on either engine and reaches it through a fresh connection
 * opened from Source() for every statement, query and insert. The constructor makes a server
 * database and loads the server schema and first rows. Failures there and in the helpers throw
 * std::runtime_error with the connection's last error, while a missing test server only records
 * why.
 */
#include "support/EngineDatabase.h"

#include "StoredHashes.h"
#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "db/core/CustomerTable.h"
#include "db/server/PgConnection.h"
#include "db/file/Schema.h"
#include "db/server/ServerSchema.h"
#include "db/core/StaticResultSet.h"
#include "support/PgTestServer.h"

#include <stdexcept>

namespace {

// Lets each step stop the test at its first failure, carrying the connection's error text.
void Require(bool ok, const DbConnection& connection) {
    if (!ok)
        throw std::runtime_error(connection.LastError().toStdString());
}

} // namespace

EngineDatabase::EngineDatabase(Engine engine, PgTestServer* server) {
    if (engine == Engine::File)
        return;
    // Without a given or shared server, m_server stays null, so Source() hands out the file
    // database instead.
    if (!server)
        server = PgTestServer::Instance();
    if (!server) {
        m_unavailable = PgTestServer::UnavailableReason();
        return;
    }
    m_server = server->NewDatabase();
    if (!m_server)
        throw std::runtime_error("the test server made no database");
    PgConnection connection;
    Require(connection.Open(m_server->ConnectionText()), connection);
    Require(connection.ExecuteNative(ServerSchema::CreateScript()), connection);
    Require(Schema::InsertFirstRows(
                connection, {m_files.MirrorFolder(), "王小姐", "经典套系", "admin", StoredHashes::kSecret}),
            connection);
}

EngineDatabase::~EngineDatabase() = default;

DataSource EngineDatabase::Source() const {
    // A server source carries only the connection text; a file source carries the path and
    // password.
    if (m_server)
        return {{}, {}, m_server->ConnectionText()};
    return {m_files.DbPath(), DatabasePassword(), {}};
}

std::unique_ptr<DbConnection> EngineDatabase::Connect() const {
    QString error;
    std::unique_ptr<DbConnection> connection = OpenDataSource(Source(), &error);
    if (!connection)
        throw std::runtime_error(error.toStdString());
    return connection;
}

void EngineDatabase::Exec(const QString& statement, const QStringList& params) const {
    const auto connection = Connect();
    Require(connection->Execute(statement, params), *connection);
}

QStringList EngineDatabase::Column(const QString& statement, const QString& column,
                                   const QStringList& params) const {
    const auto connection = Connect();
    const auto rows = connection->Query(statement, params);
    Require(rows != nullptr, *connection);
    QStringList values;
    // One string is reused for every row; an unreadable field throws instead of appending.
    for (QString text; !rows->Eof(); rows->MoveNext()) {
        if (!rows->FieldText(column, &text))
            throw std::runtime_error(rows->LastError().toStdString());
        values.append(text);
    }
    return values;
}

// Returns the key InsertRow gives the new row, as text.
QString EngineDatabase::AddRecord(const QStringList& names, const QStringList& values) const {
    const auto connection = Connect();
    const auto key = connection->InsertRow(CustomerTable::kTable, names, values, std::nullopt);
    Require(key.has_value(), *connection);
    return QString::number(*key);
}
