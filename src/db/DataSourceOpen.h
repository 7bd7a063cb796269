#pragma once

#include "db/core/DbConnection.h"

#include <QString>

#include <memory>

// A connection to the source; nullptr with `error` set when it cannot be opened.
std::unique_ptr<DbConnection> OpenDataSource(const DataSource& source, QString* error);
