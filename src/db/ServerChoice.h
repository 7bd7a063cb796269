#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Which server this desk works on.
namespace ServerChoice {

// The connection text of the server the program uses; empty for the encrypted file of a single
// desk, the default. LUMESTRA_DB_URL in the environment names it.
QString ConnectionText();

// Keyword and value pairs for libpq's PQconnectdbParams (with expand_dbname): the program's
// defaults first, then the connection text itself as the database name to expand.
std::vector<std::pair<QByteArray, QByteArray>> Parameters(const QString& text);

} // namespace ServerChoice
