#pragma once

#include "db/core/DbConnection.h"

#include <QString>

#include <memory>

// A connection to the source; nullptr with `error` set when it cannot be opened.
std::unique_ptr<DbConnection> OpenDataSource(const DataSource& source, QString* error);

// Makes the side tables a database made by an older program lacks (on a server, when the login
// may make tables). False, with the connection's error, when they could not be made.
bool AddMissingSideTables(DbConnection& connection);
