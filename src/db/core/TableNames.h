#pragma once

#include <QSet>
#include <QString>

#include <optional>

class DbConnection;

// The tables a database holds (on a server, those of its current schema); nothing when they
// cannot be read.
std::optional<QSet<QString>> TableNames(DbConnection& connection);
