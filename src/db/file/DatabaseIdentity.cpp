#include "db/file/DatabaseIdentity.h"

#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace DatabaseIdentity {
namespace {

struct Held {
    QString id;
    QString place;
};

// The file's place with links resolved, so that two names of one file give the same; the file
// itself may not exist yet (it is built under another name).
QString Place(const QString& path) {
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? file.absolutePath() : folder) + "/" + file.fileName());
}

QString Text(const SqlStatement& statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Handle(), column));
    return text ? QString::fromUtf8(text) : QString();
}

bool HasTable(const SqlConnection& connection) {
    SqlStatement table(connection.Handle(),
                       "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    return table.Bind({kTable}) && table.Step() && sqlite3_column_int(table.Handle(), 0) == 1;
}

// Empty when the file carries no identity (or cannot be read).
Held Read(const SqlConnection& connection) {
    if (!HasTable(connection))
        return {};
    SqlStatement row(connection.Handle(), "SELECT \"" + kIdColumn + "\", \"" + kPlaceColumn + "\" FROM \"" +
                                              kTable + "\" WHERE rowid = 1");
    if (!row.Bind({}) || !row.Step())
        return {};
    return {Text(row, 0), Text(row, 1)};
}

} // namespace

// Each statement is whole or not done, so a file never holds half an identity: a file left with
// the table and no row carries none and takes one at its next claim.
bool Create(SqlConnection& connection, const QString& path) {
    // Made from its listed definition: a restore takes no table the program would not make.
    const TableColumns::Table& table = Schema::FileOnlyTables().constFirst();
    if (!HasTable(connection) && !connection.ExecuteNative(Schema::FileTableStatement(table)))
        return false;
    // The file engine's own statement: the one row is replaced whole.
    SqlStatement row(connection.Handle(), "INSERT OR REPLACE INTO \"" + kTable + "\" (rowid, \"" + kIdColumn +
                                              "\", \"" + kPlaceColumn + "\") VALUES (1, ?, ?)");
    if (row.Bind({QUuid::createUuid().toString(QUuid::WithoutBraces), Place(path)}))
        row.Step();
    return !row.Failed() || connection.SetError(row.Error());
}

QString Claim(SqlConnection& connection, const QString& path) {
    const Held held = Read(connection);
    if (!held.id.isEmpty() && held.place == Place(path))
        return held.id;
    return Create(connection, path) ? Read(connection).id : QString();
}

QString Claim(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password) ? Claim(connection, path) : QString();
}

std::optional<QString> Of(const QString& path, const QString& password) {
    SqlConnection connection;
    if (!connection.Open(path, password))
        return std::nullopt;
    return Read(connection).id;
}

bool BelongsToAnother(const QString& file, const QString& databasePath, const QString& password) {
    if (file.isEmpty())
        return false;
    const std::optional<QString> carried = Of(file, password);
    return carried && !carried->isEmpty() && *carried != Of(databasePath, password).value_or(QString());
}

} // namespace DatabaseIdentity
