/*
 * Builds a throwaway encrypted customer database in a temporary program folder and gives tests
 * direct access to it. The constructor makes the dbo and mirror folders, creates the file with its
 * tables, first rows and identity, then points the program folder there; the destructor clears
 * that again. Each helper opens its own connection with the database password to whatever path it
 * is given, so a test can reach the main file or the mirror alike. Any failure throws a
 * std::runtime_error carrying the engine's message.
 */
#include "TestDatabase.h"

#include "StoredHashes.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseIdentity.h"
#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"
#include "db/core/StaticResultSet.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

void Require(bool ok, const SqlConnection& connection) {
    if (!ok)
        throw std::runtime_error(connection.LastError().toStdString());
}

} // namespace

TestDatabase::TestDatabase() {
    // The folders come first, because DbPath and MirrorFolder point inside them.
    QDir(m_dir.path()).mkpath("dbo");
    QDir(m_dir.path()).mkpath("mirror");
    SqlConnection connection;
    Require(connection.Open(DbPath(), DatabasePassword(), SqlConnection::Mode::Create), connection);
    Require(Schema::CreateTables(connection), connection);
    // The settings row stores MirrorFolder() with its trailing separator, as the program keeps it.
    Require(Schema::InsertFirstRows(connection,
                                    {MirrorFolder(), "王小姐", "经典套系", "admin", StoredHashes::kSecret}),
            connection);
    Require(DatabaseIdentity::Create(connection, DbPath()), connection);
    // This is the last step: if any Require above throws, the constructor never completes and the
    // program folder is never pointed at a half-made database.
    ProgramInfo::SetProgramDir(m_dir.path());
}

TestDatabase::~TestDatabase() {
    ProgramInfo::SetProgramDir({});
}

QString TestDatabase::DbPath() const {
    return m_dir.filePath("dbo/mydbo.mdb");
}

QString TestDatabase::MirrorFolder() const {
    return m_dir.filePath("mirror") + "/";
}

QString TestDatabase::MirrorPath() const {
    return MirrorFolder() + "资料同步.gmd";
}

void TestDatabase::CopyToMirror() const {
    // QFile::copy does not overwrite an existing file, so the old mirror is removed first.
    QFile::remove(MirrorPath());
    if (!QFile::copy(DbPath(), MirrorPath()))
        throw std::runtime_error("cannot copy the database to the mirror");
}

void TestDatabase::Exec(const QString& path, const QString& sql, const QStringList& params) const {
    SqlConnection connection;
    Require(connection.Open(path, DatabasePassword()), connection);
    SqlStatement statement(connection.Handle(), sql);
    // Steps until Step returns false, discarding rows; when Bind fails no step runs and the Failed
    // check below decides.
    if (statement.Bind(params))
        while (statement.Step()) {
        }
    if (statement.Failed())
        throw std::runtime_error(statement.Error().toStdString());
}

void TestDatabase::ExecScript(const QString& path, const QString& sql) {
    SqlConnection connection;
    Require(connection.Open(path, DatabasePassword()), connection);
    Require(connection.ExecuteNative(sql), connection);
}

QStringList TestDatabase::Column(const QString& path, const QString& sql, const QString& column,
                                 const QStringList& params) const {
    SqlConnection connection;
    Require(connection.Open(path, DatabasePassword()), connection);
    SqlStatement statement(connection.Handle(), sql);
    if (!statement.Bind(params))
        throw std::runtime_error(statement.Error().toStdString());
    // Finds the column by case-insensitive name, e.g. "姓名" among (编号, 姓名) gives 1; with no match
    // field ends at the column count.
    int field = 0;
    while (field < sqlite3_column_count(statement.Handle()) &&
           QString::fromUtf8(sqlite3_column_name(statement.Handle(), field))
               .compare(column, Qt::CaseInsensitive))
        ++field;
    QStringList values;
    while (statement.Step()) {
        // The missing column is reported only once a row arrives, so a query with no rows returns
        // an empty list even for an unknown name.
        if (field == sqlite3_column_count(statement.Handle()))
            throw std::runtime_error("no column " + column.toStdString());
        values.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.Handle(), field))));
    }
    if (statement.Failed())
        throw std::runtime_error(statement.Error().toStdString());
    return values;
}

QString TestDatabase::AddRecord(const QString& path, const QStringList& names,
                                const QStringList& values) const {
    SqlConnection connection;
    Require(connection.Open(path, DatabasePassword()), connection);
    // TOP 1 gives AddNew the table's columns without reading every record; the new record's 编号 is
    // read back afterwards.
    auto rows = connection.Query("SELECT TOP 1 * FROM 列表");
    Require(rows != nullptr, connection);
    if (!rows->AddNew(names, values))
        throw std::runtime_error(rows->LastError().toStdString());
    QString id;
    rows->FieldText("编号", &id);
    return id;
}
