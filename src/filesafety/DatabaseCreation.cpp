/*
 * Creates the delivered customer database in a data folder. It refuses when anything stands at the
 * database's name or the password does not fit, and it does both checks before anything is made.
 * It then makes the database's folder and the mirror folder and builds the tables and first rows
 * under a hidden name beside the target in one transaction. Only then does it rename the file into
 * place and write out the folder's entry. On any failure after the folders are made, it removes
 * the building file and its journal and calls the folders' RemoveEmpty before returning the
 * reason.
 */
#include "filesafety/DatabaseCreation.h"

#include "common/core/NewFolders.h"
#include "common/core/TextCodec.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseIdentity.h"
#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "filesafety/FileReplace.h"
#include "passwords/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DatabaseCreation {
namespace {

// The name a database is built under; one left by a creation that was cut short is overwritten.
QString BuildingPath(const QString& path) {
    // For "/d/dbo/mydbo.mdb" the building name is "/d/dbo/.mydbo.mdb.new": fixed and hidden by its
    // leading dot, so the next creation finds a leftover by name.
    const QFileInfo file(path);
    return file.path() + "/." + file.fileName() + ".new";
}

void RemoveBuildingFiles(const QString& building) {
    // The journal goes too, so that the engine plays no stale journal into the fresh file opened
    // under this name.
    QFile::remove(building);
    QFile::remove(building + "-journal");
}

// Built at `building`, the database takes its identity for the place it is renamed to.
bool Build(SqlConnection& connection, const QString& building, const QString& path,
           const Schema::FirstRows& rows) {
    // The && chain stops at the first failing step, so COMMIT runs only when every table, row and
    // the identity were written; the identity takes `path`, not `building`.
    return connection.Open(building, DatabasePassword(), SqlConnection::Mode::Create) &&
           connection.ExecuteNative("BEGIN") && Schema::CreateTables(connection) &&
           Schema::InsertFirstRows(connection, rows) && DatabaseIdentity::Create(connection, path) &&
           connection.ExecuteNative("COMMIT");
}

} // namespace

bool PasswordFits(const QString& password) {
    // The length counts GB18030 bytes, so five Chinese characters (10 bytes) fit and six (12) do
    // not.
    return !password.isEmpty() && TextCodec::Gb18030Length(password) <= kMaxPasswordBytes;
}

Schema::FirstRows DeliveredRows(const QString& mirrorFolder, const QString& userName,
                                const QString& password) {
    return {mirrorFolder, "王小姐", "经典套系", userName, HashPassword(password)};
}

QString DatabasePathIn(const QString& dataDir) {
    return QDir(dataDir).absoluteFilePath(DataFiles::kDatabase);
}

bool DatabaseThere(const QString& dataDir) {
    const QFileInfo file(DatabasePathIn(dataDir));
    // A dangling link counts too: exists() follows it and is false, yet the name is taken.
    return file.exists() || file.isSymLink();
}

Outcome Create(const QString& dataDir, const QString& userName, const QString& password) {
    if (DatabaseThere(dataDir))
        return {Result::AlreadyThere, {}};
    if (!PasswordFits(password))
        return {Result::BadPassword, {}};
    const QString path = DatabasePathIn(dataDir);
    const QString mirrorFolder = QDir(dataDir).absoluteFilePath(DataFiles::kMirrorFolder);
    NewFolders folders;
    // Both folders are made before the database, so that the engine's create finds the database's
    // folder in place.
    if (!folders.Make(QFileInfo(path).path()) || !folders.Make(mirrorFolder)) {
        folders.RemoveEmpty();
        return {Result::FoldersUncreatable, {}};
    }
    const QString building = BuildingPath(path);
    // A building file left by a creation cut short is cleared before the create opens that name.
    RemoveBuildingFiles(building);
    SqlConnection connection;
    bool made = Build(connection, building, path,
                      DeliveredRows(QDir::toNativeSeparators(mirrorFolder + "/"), userName, password));
    // The reason is taken here, before Close, so that it is the one left by Build's failing step.
    QString error = connection.LastError();
    // The connection is closed before the rename, so nothing is writing to the file when it takes
    // its final name.
    connection.Close();
    // Never over a database that appeared meanwhile: the rename refuses an existing name.
    if (made && !QFile::rename(building, path)) {
        made = false;
        error = "cannot rename " + building + " to " + path;
    }
    if (!made) {
        // A failed rename also lands here, so the whole building file never stays beside the
        // database.
        RemoveBuildingFiles(building);
        folders.RemoveEmpty();
        return {Result::Failed, error};
    }
    SyncFolder(QFileInfo(path).path());
    return {Result::Created, {}};
}

} // namespace DatabaseCreation
