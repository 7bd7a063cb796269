#pragma once

#include "db/DataTransfer.h"
#include "filesafety/DatabaseCreation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbConnection;

// A studio's data on a PostgreSQL server, and its way to and from the encrypted file a single desk
// works on: the server's tables made, a file's data brought in, the server's data written out as a
// file (which is how a server's data is backed up).
namespace ServerData {

// The customer database's tables that the server's database holds; nothing when it cannot tell.
std::optional<QStringList> TablesThere(DbConnection& server, QString* error);

// Makes the five tables with the delivered rows in a database that has none of them, in one
// transaction. AlreadyThere when any of them is there.
DatabaseCreation::Outcome Create(DbConnection& server, const QString& userName, const QString& password);

// Copies the data of the encrypted file at `path` into a server database without the customer
// tables, which are made first, all in one transaction.
DataTransfer::Outcome Import(const QString& path, const QString& password, DbConnection& server);

// Has `write` write a file into a private temporary file beside `target` and renames that over
// `target` once it is whole, so a failure leaves an earlier file of that name as it was.
DataTransfer::Outcome Export(const QString& target,
                             const std::function<DataTransfer::Outcome(const QString& path)>& write);

} // namespace ServerData
