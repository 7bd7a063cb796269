#pragma once

#include "db/file/Schema.h"

#include <QString>

// Makes the studio's customer database as it is delivered: the five tables, the settings row
// naming the default mirror folder, a first receptionist and package, and the first user. The
// database tool's create and the program's first start both make it here.
namespace DatabaseCreation {

enum class Result { Created, AlreadyThere, BadPassword, FoldersUncreatable, Failed };

struct Outcome {
    Result result = Result::Failed;
    QString error; // the file system's or the engine's reason, for Failed
};

// The first user's password takes 1 to 10 bytes, counted as the login counts them (a Chinese
// character is two).
inline constexpr int kMaxPasswordBytes = 10;
bool PasswordFits(const QString& password);

// The rows a database is delivered with: the settings row naming `mirrorFolder`, the first
// receptionist and package, and the first user with the hash of `password`.
Schema::FirstRows DeliveredRows(const QString& mirrorFolder, const QString& userName,
                                const QString& password);

// The database file in `dataDir`, and whether anything stands at its name.
QString DatabasePathIn(const QString& dataDir);
bool DatabaseThere(const QString& dataDir);

// Makes dbo/mydbo.mdb and the mirror folder in `dataDir`; never replaces or opens what stands at
// the database's name. The database is built under a temporary name beside it and renamed into
// place only when whole, so a creation cut short (the program killed, the disk full) never
// leaves a database behind: the next creation starts afresh. A creation that fails removes what
// it made.
Outcome Create(const QString& dataDir, const QString& userName, const QString& password);

} // namespace DatabaseCreation
