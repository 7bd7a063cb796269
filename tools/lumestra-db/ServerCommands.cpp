// The database tool's commands on a PostgreSQL server.

#include "DbTool.h"

#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "db/core/DbConnection.h"
#include "db/server/ServerSchema.h"
#include "db/core/StaticResultSet.h"
#include "filesafety/DataFolderLock.h"
#include "filesafety/ServerData.h"

#include <QFileInfo>

namespace {

// CreateOnServer and Import share this message; Import adds a sentence of its own.
const QString kNoTablesWanted = "The server database already holds the customer tables; it is left as it is.";

} // namespace

// OpenServer reports a connection failure itself through Fail, so callers only return kFailed on
// nullptr.
std::unique_ptr<DbConnection> DbTool::OpenServer(const QString& server) {
    QString error;
    std::unique_ptr<DbConnection> connection = OpenDataSource({{}, {}, server}, &error);
    if (!connection)
        Fail("Cannot connect to the server: " + error);
    return connection;
}

int DbTool::CreateOnServer(const QString& server, const QString& userName, const QString& passwordFile) {
    const std::unique_ptr<DbConnection> connection = OpenServer(server);
    if (!connection)
        return kFailed;
    bool generated = false;
    // The server is opened before the password is read or generated, so an unreachable server
    // costs no typed password.
    const std::optional<QString> password = FirstUserPassword(passwordFile, &generated);
    if (!password)
        return kFailed;
    const DatabaseCreation::Outcome outcome = ServerData::Create(*connection, userName, *password);
    // FoldersUncreatable and Failed share one message. Created breaks out of the switch to the
    // success output.
    switch (outcome.result) {
    case DatabaseCreation::Result::Created:
        break;
    case DatabaseCreation::Result::AlreadyThere:
        return Fail(kNoTablesWanted, kDatabaseExists);
    case DatabaseCreation::Result::BadPassword:
        return BadFirstPassword();
    case DatabaseCreation::Result::FoldersUncreatable:
    case DatabaseCreation::Result::Failed:
        return Fail("Cannot create the tables: " + outcome.error);
    }
    m_out << "Created the customer tables on the server.\n";
    // A generated password is shown only after the tables exist, so it is never printed for a
    // create that failed.
    if (generated)
        ShowGeneratedPassword(userName, *password);
    return kDone;
}

int DbTool::Import(const QString& server, const QString& file) {
    // Import needs the database password of the encrypted file, even though it writes to the
    // server.
    if (!DatabasePasswordGiven())
        return kFailed;
    // A FIFO would keep the tool waiting for a writer for ever, a device would never end.
    if (const QFileInfo source(file); !source.isFile())
        return Fail(file + (source.exists() ? " is not a regular file" : " does not exist") +
                    "; nothing was imported.");
    // A studio's database is read while no program of its data folder writes it.
    DataFolderLock lock(file);
    // The lock is named by the file's path and is held until return, through the whole copy.
    if (!TakeDataFolder(lock))
        return kFailed;
    const std::unique_ptr<DbConnection> connection = OpenServer(server);
    if (!connection)
        return kFailed;
    QString error;
    // nullopt means the table list could not be read. Only an empty list lets the import go on, so
    // any one of the tables already present blocks it.
    const std::optional<QStringList> there = ServerData::TablesThere(*connection, &error);
    if (!there)
        return Fail("Cannot read the server's tables: " + error);
    if (!there->isEmpty())
        return Fail(kNoTablesWanted + " Import works on an empty database only.", kDatabaseExists);
    const DataTransfer::Outcome outcome = ServerData::Import(file, DatabasePassword(), *connection);
    if (!outcome.done)
        return Fail(outcome.error);
    m_out << "Imported " << outcome.records << " customer records from " << file << " to the server.\n";
    return kDone;
}

int DbTool::Export(const QString& server, const QString& file) {
    if (!DatabasePasswordGiven())
        return kFailed;
    const QFileInfo target(file);
    // A link that leads nowhere also counts as existing, as in ExportRecords.
    if (target.exists() || target.isSymLink())
        return Fail(file + " already exists; it is left as it is.", kDatabaseExists);
    const std::unique_ptr<DbConnection> connection = OpenServer(server);
    if (!connection)
        return kFailed;
    // ServerData::Export calls back with the path to write. The callback writes the server's data
    // there, encrypted with the database password.
    const DataTransfer::Outcome outcome = ServerData::Export(file, [&](const QString& path) {
        return DataTransfer::WriteFile(*connection, path, DatabasePassword());
    });
    if (!outcome.done)
        return Fail(outcome.error);
    m_out << "Exported " << outcome.records << " customer records to " << file << "\n";
    return kDone;
}

namespace {

// Owner has no group of its own: it falls through to the desks role, the value after the switch.
const QString& GroupRole(Role role) {
    switch (role) {
    case Role::Manager:
        return ServerSchema::kManagersRole;
    case Role::Receptionist:
        return ServerSchema::kReceptionistsRole;
    case Role::Owner:
        break;
    }
    return ServerSchema::kDesksRole;
}

} // namespace

// The server quotes the names itself, so whatever a name holds stays a name.
int DbTool::Grant(const QString& server, const QString& login, Role role) {
    const std::unique_ptr<DbConnection> connection = OpenServer(server);
    if (!connection)
        return kFailed;
    const QString group = GroupRole(role);
    // The desks-role script comes first, so the group roles exist on an older setup before any
    // GRANT or REVOKE names them.
    QString statements = ServerSchema::DesksRoleScript();
    for (const Role other : {Role::Owner, Role::Manager, Role::Receptionist}) {
        const auto statement = connection->Query(
            QString("SELECT format('%1 %I %2 %I', CAST(? AS text), CAST(? AS text)) AS statement")
                .arg(other == role ? "GRANT" : "REVOKE", other == role ? "TO" : "FROM"),
            {GroupRole(other), login});
        QString text;
        // A null result or a missing field stops the command before any statement of the batch has
        // run.
        if (!statement || !statement->FieldText("statement", &text))
            return Fail("Cannot add " + login + " to " + group + ": " + connection->LastError());
        statements += text + ";\n";
    }
    // All statements run in one transaction: if any fails, the lot is rolled back and the
    // memberships stay as they were. The error is read before ROLLBACK, so the message shows the
    // failing statement's error.
    if (!connection->ExecuteNative("BEGIN") || !connection->ExecuteNative(statements) ||
        !connection->ExecuteNative("COMMIT")) {
        const QString error = connection->LastError();
        connection->ExecuteNative("ROLLBACK");
        return Fail("Cannot add " + login + " to " + group + ": " + error);
    }
    m_out << login << " is now a member of " << group << " and may use the customer tables as "
          << Roles::Name(role) << ".\n";
    return kDone;
}
