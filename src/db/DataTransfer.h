#pragma once

#include <QString>

class DbConnection;

// Copies a studio's customer data from one connection to another, whichever engines keep them:
// the five tables and the side tables with every column the file keeps, each row with its key, in key order. Columns
// a server adds for itself (their names begin with "_") are neither read nor written. The target
// is written in one transaction, which is committed only when each of its tables then holds as
// many rows as the source's did; otherwise nothing is changed.
namespace DataTransfer {

enum class Mode {
    IntoEmpty, // the target's tables are empty (a new database)
    Replace,   // the target's rows are removed first, in the same transaction
};

struct Outcome {
    bool done = false;
    QString error;      // why nothing was copied
    qint64 records = 0; // customer records copied
};

// `targetSetup` (the target engine's own SQL, such as the tables' definitions) runs first, in the
// same transaction.
Outcome Copy(DbConnection& source, DbConnection& target, Mode mode, const QString& targetSetup = {});

// Copies the data of the encrypted file at `path` to `target` (as Copy does); a file whose schema
// is not the program's (DatabaseCheck::HasProgramSchema) is refused.
Outcome ReadFile(const QString& path, const QString& password, DbConnection& target, Mode mode,
                 const QString& targetSetup = {});

// Writes the data of `source` into a new encrypted file at `path` (absent or empty) with the
// program's page size; on failure the caller removes what is there.
Outcome WriteFile(DbConnection& source, const QString& path, const QString& password);

} // namespace DataTransfer
