#pragma once

#include <QByteArray>
#include <QString>

// libpq's password file: one line per server, port, database and user
// ("host:port:database:user:password"), ':' and '\' escaped with '\', '*' matching anything.
// libpq uses the first line that matches a connection.
namespace PgPassFile {

// PGPASSFILE when it is set, else ~/.pgpass.
QString Path();

struct Entry {
    QString host;
    QString port;
    QString database;
    QString user;
};

// `content` with the line for exactly this entry replaced by one that holds `password`. The new
// line goes first, so that a wildcard line further down does not take its place.
QByteArray WithPassword(const QByteArray& content, const Entry& entry, const QString& password);

// Replaces the file at `path` with `content` as a whole, readable by the user alone (libpq
// ignores a password file that others can read). A missing folder is made for the user alone.
bool Write(const QString& path, const QByteArray& content);

} // namespace PgPassFile
