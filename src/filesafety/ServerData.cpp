/*
 * Works with a studio's data on a PostgreSQL server through a DbConnection. TablesThere reports
 * which of the customer tables the server holds. Create uses that answer to choose between making
 * every table with the delivered rows in one transaction and only adding side tables to an
 * existing set. Import hands a file to DataTransfer along with the server's creation script.
 * Export lets a caller's function write into a private temporary file and renames that file over
 * the target only when the write succeeded.
 */
#include "filesafety/ServerData.h"

#include "db/core/CustomerTable.h"
#include "db/core/DbConnection.h"
#include "db/core/TableNames.h"
#include "db/DataSourceOpen.h"
#include "db/file/Schema.h"
#include "db/server/ServerSchema.h"
#include "filesafety/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace ServerData {

namespace {

DataTransfer::Outcome Failed(const QString& error) {
    return {false, error, 0};
}

} // namespace

// `error` is written only when the listing fails, so it must point somewhere then.
std::optional<QStringList> TablesThere(DbConnection& server, QString* error) {
    const std::optional<QSet<QString>> tables = TableNames(server);
    if (!tables) {
        *error = server.LastError();
        return std::nullopt;
    }
    QStringList there;
    // The result keeps the order of kTables; other tables on the server are ignored.
    for (const QString& table : DataFiles::kTables)
        if (tables->contains(table))
            there.append(table);
    return there;
}

DatabaseCreation::Outcome Create(DbConnection& server, const QString& userName, const QString& password) {
    using DatabaseCreation::Result;
    if (!DatabaseCreation::PasswordFits(password))
        return {Result::BadPassword, {}};
    QString error;
    const std::optional<QStringList> there = TablesThere(server, &error);
    if (!there)
        return {Result::Failed, error};
    // Made by an older program: it gains the side tables.
    if (!there->isEmpty())
        return {Result::AlreadyThere, AddMissingSideTables(server) ? QString() : server.LastError()};
    // No mirror: the server keeps the data.
    if (server.ExecuteNative("BEGIN") && server.ExecuteNative(ServerSchema::CreateScript() + ServerSchema::DesksRoleScript()) &&
        Schema::InsertFirstRows(server, DatabaseCreation::DeliveredRows({}, userName, password)) &&
        server.ExecuteNative("COMMIT"))
        return {Result::Created, {}};
    // The reason is taken before ROLLBACK, so that it is the one from the failed step and not from
    // the rollback.
    error = server.LastError();
    server.ExecuteNative("ROLLBACK");
    return {Result::Failed, error};
}

DataTransfer::Outcome Import(const QString& path, const QString& password, DbConnection& server) {
    return DataTransfer::ReadFile(path, password, server, DataTransfer::Mode::IntoEmpty,
                                  ServerSchema::CreateScript() + ServerSchema::DesksRoleScript());
}

DataTransfer::Outcome Export(const QString& target,
                             const std::function<DataTransfer::Outcome(const QString& path)>& write) {
    const QFileInfo info(target);
    // A folder, FIFO or device at `target` fails here, before any temporary file is made.
    if (!IsReplaceable(target))
        return Failed(target + " is not a regular file");
    QTemporaryFile temp(TemporaryCopyPattern(target));
    if (target.isEmpty() || !temp.open() ||
        !temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Failed("Cannot write into " + info.absolutePath());
    // Closed so that `write` opens the file by its name; until setAutoRemove(false), every early
    // return removes the temporary file.
    temp.close();
    const DataTransfer::Outcome outcome = write(temp.fileName());
    if (!outcome.done)
        return outcome;
    // rename() swaps the finished file in at once and replaces a link rather than its target.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return Failed("Cannot rename the finished file to " + target);
    // The file now lives under `target`, so the temporary file object must not remove anything
    // under its name.
    temp.setAutoRemove(false);
    SyncFolder(info.absolutePath());
    // The outcome returned is the one from `write`, with its own count.
    return outcome;
}

} // namespace ServerData
