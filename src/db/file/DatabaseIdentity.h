#pragma once

#include <QString>

#include <optional>

class SqlConnection;

// Which database a file is. A database is given a random identity when it is made and keeps it
// in a side table of its own, so the program's tables keep their columns; byte copies of the
// file (the mirror, backups, a restore in place) carry it along. The table also holds the place
// the database lives at: a file that finds itself at another place is a copy of a data folder,
// from then on a database of its own, and takes an identity of its own, so that it never takes
// the original's mirror for its own.
namespace DatabaseIdentity {

inline const QString kTable = QStringLiteral("数据库标识");
inline const QString kIdColumn = QStringLiteral("标识");
inline const QString kPlaceColumn = QStringLiteral("位置");

// Gives the database at `path`, open on `connection`, a new identity (within the caller's
// transaction, if any).
bool Create(SqlConnection& connection, const QString& path);

// The identity of the database at `path` as the program uses it: an older file without one, or a
// copy found at another place, is given a new one first. Empty when it can be neither read nor
// given.
QString Claim(SqlConnection& connection, const QString& path);
QString Claim(const QString& path, const QString& password);

// The identity a file carries: nothing when it does not open with the password, empty when it
// carries none.
std::optional<QString> Of(const QString& path, const QString& password);

// Whether `file` (a mirror) opens with the password and carries an identity other than the one
// of the database at `databasePath`. A file that carries none (made before identities, or not a
// database of the program) belongs to no other database.
bool BelongsToAnother(const QString& file, const QString& databasePath, const QString& password);

} // namespace DatabaseIdentity
