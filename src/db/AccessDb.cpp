/*
 * Wraps one connection to the customer data and an optional mirror connection, sending reads
 * through the customer side's current result set and writes through a main-side step and a
 * mirror-side step. Open builds the main connection, then AttachMirror opens the mirror with the
 * same password; a mirror that will not open closes both. Mirror row writes are keyed by the row
 * id the main side produced, and MirrorFailed reports a mirror error but still returns 1. Every
 * error passes through Fail, which stores and forwards it. The free functions pick the data source
 * and take the password from the environment.
 */
#include "db/AccessDb.h"

#include "common/core/ProgramInfo.h"
#include "db/DataSourceOpen.h"
#include "db/core/CustomerTable.h"
#include "db/file/RawKeyCache.h"
#include "db/server/ServerChoice.h"
#include "db/file/SqlConnection.h"
#include "db/core/StatementParser.h"
#include "db/core/StaticResultSet.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

CAccessDb::CAccessDb() = default;

CAccessDb::~CAccessDb() {
    CloseRecordset();
    Close();
}

int CAccessDb::Open(const QString& path, const QString& password) {
    return Open(DataSource{path, password, {}});
}

int CAccessDb::Open(const DataSource& source) {
    // Any earlier connection, mirror and result set go, and the stored password is cleared, before
    // the new source is tried.
    Close();
    m_error = {};
    m_connection = OpenConnection(source);
    // The error was already reported by OpenConnection; m_source still holds the previous source,
    // without its password.
    if (!m_connection)
        return 0;
    m_source = source;
    m_dbOpen = 1;
    // The mirror path kept from before is reopened beside the new database; with none set,
    // AttachMirror returns true at once.
    return AttachMirror(m_mirrorPath) ? 1 : 0;
}

bool CAccessDb::AttachMirror(const QString& path) {
    m_error = {};
    // The old mirror connection is dropped even when the path is unchanged, so attaching always
    // reopens the file.
    m_mirrorConnection.reset();
    SetMirrorPath(path);
    // Nothing is opened while the database is closed, in server mode or with an empty path, but
    // the path is still kept for the next Open.
    if (!m_dbOpen || !MirrorAttached())
        return true;
    m_mirrorConnection = OpenConnection(DataSource{m_mirrorPath, m_source.password, {}});
    if (!m_mirrorConnection) {
        // A mirror that will not open closes the customer database too, so the caller sees the
        // state a failed Open leaves.
        Close();
        return false;
    }
    return true;
}

std::unique_ptr<DbConnection> CAccessDb::OpenConnection(const DataSource& source) {
    QFile file(source.path);
    // Opening the file for reading first tells a missing or unreadable file (FileMissing) apart
    // from one the engine refuses (OpenRefused); a server source skips this check.
    if (!source.IsServer() && !file.open(QIODevice::ReadOnly)) {
        Fail(DbError::Kind::FileMissing);
        return nullptr;
    }
    file.close();
    QString error;
    std::unique_ptr<DbConnection> connection = OpenDataSource(source, &error);
    if (!connection)
        Fail(DbError::Kind::OpenRefused, error);
    else
        // Not fatal: a read-only file still opens for reading; what needs a missing table fails then.
        AddMissingSideTables(*connection);
    return connection;
}

int CAccessDb::Close() {
    m_rows.reset();
    m_recordsetOpen = 0;
    m_connection.reset();
    m_mirrorConnection.reset();
    // Open stores the password again from its source.
    m_source.password.clear();
    m_dbOpen = 0;
    return 1;
}

int CAccessDb::OtherDesks() const {
    // These three answer for a closed connection with 0, no columns and allowed.
    return m_dbOpen ? m_connection->OtherDesks() : 0;
}

QStringList CAccessDb::UnreadableColumns(const QString& table) const {
    return m_dbOpen ? m_connection->UnreadableColumns(table) : QStringList();
}

bool CAccessDb::MayInsert(const QString& table) const {
    return !m_dbOpen || m_connection->MayInsert(table);
}

DataTransfer::Outcome CAccessDb::WriteDataFile(const QString& path, const QString& password) {
    if (!m_dbOpen)
        return {false, "The connection is closed.", 0};
    return DataTransfer::WriteFile(*m_connection, path, password);
}

DataTransfer::Outcome CAccessDb::ReplaceData(const QString& path, const QString& password) {
    if (!m_dbOpen)
        return {false, "The connection is closed.", 0};
    CloseRecordset();
    // The mirror is not written here, so after the replace it no longer counts as in step.
    m_mirrorInStep.clear();
    return DataTransfer::ReadFile(path, password, *m_connection, DataTransfer::Mode::Replace);
}

int CAccessDb::OpenRecordset(const QString& statement, const QStringList& params) {
    m_error = {};
    if (!m_dbOpen)
        return 0;
    CloseRecordset();
    // On failure m_rows is null and m_recordsetOpen stays 0, so row calls return 0.
    m_rows = m_connection->Query(statement, params);
    if (!m_rows)
        return Fail(DbError::Kind::Operation, m_connection->LastError());
    m_recordsetOpen = 1;
    return 1;
}

int CAccessDb::CloseRecordset() {
    m_rows.reset();
    m_recordsetOpen = 0;
    return 1;
}

void CAccessDb::ReleaseRecordset() {
    CloseRecordset();
    GiveBackFreedMemory();
}

int CAccessDb::Execute(const QString& statement, const QStringList& params) {
    m_error = {};
    if (!m_dbOpen)
        return Fail(DbError::Kind::Operation, "The connection is closed.");
    // Read once: the mirror runs the very statement the customer database ran.
    QString refusal;
    const std::optional<Sql::Statement> parsed = StatementParser::Parse(statement, params, &refusal);
    if (!parsed)
        return Fail(DbError::Kind::Operation, refusal);
    // A delete from the customer table goes through DeleteCustomers, which keeps history and
    // trash; any other statement runs as parsed on both sides, not in one transaction.
    if (parsed->kind == Sql::Statement::Kind::Delete && parsed->table.text == CustomerTable::kTable)
        return DeleteCustomers(*parsed);
    const auto execute = [&](DbConnection& connection) { return connection.Execute(*parsed); };
    return WriteBoth(execute, execute, false);
}

int CAccessDb::AddNewRecord(const QStringList& names, const QStringList& values) {
    if (!CanWriteRow(names, values))
        return 0;
    // Decided before the write, since the history rows depend on whether the result set reads
    // customer records.
    const bool customer = ReadsCustomers();
    // Filled by the main side's step and reused by the mirror's, so both files get the same
    // history rows.
    std::optional<Sql::Statement> history;
    const auto add = [&](DbConnection& connection) {
        if (!m_rows->AddNew(names, values))
            return connection.SetError(m_rows->LastError());
        // An insert's history compares an empty before list with the row's texts as stored after
        // AddNew.
        if (customer)
            history = m_history.HistoryRows(m_rows->CurrentRowid(), HistoryActions::kInsert,
                                            FieldDifferences(names, {}, RowTexts(names)));
        return !history || connection.Execute(*history);
    };
    // The mirror row takes the main row's key, so the two files never number a record differently.
    const auto addToMirror = [&](DbConnection& mirror) {
        // InsertRow yields the key on success; an empty optional means the mirror refused the row.
        return mirror.InsertRow(m_rows->Table(), names, values, m_rows->CurrentRowid()).has_value() &&
               (!history || mirror.Execute(*history));
    };
    return WriteBoth(add, addToMirror, customer);
}

int CAccessDb::UpdateRecord(const QStringList& names, const QStringList& values) {
    if (!CanWriteRow(names, values))
        return 0;
    // Cleared first, so a conflict from an earlier update never shows through this one.
    m_updateConflict = false;
    const bool customer = ReadsCustomers();
    // Texts before the change are read only for customer rows, the only ones whose field
    // differences go to history.
    const QStringList before = customer ? RowTexts(names) : QStringList();
    std::optional<Sql::Statement> history;
    const auto update = [&](DbConnection& connection) {
        if (!m_rows->Update(names, values)) {
            // Copied from the result set, so UpdateConflict can tell a row changed by another desk
            // from other failures.
            m_updateConflict = m_rows->Conflict();
            return connection.SetError(m_rows->LastError());
        }
        if (customer)
            history = m_history.HistoryRows(m_rows->CurrentRowid(), HistoryActions::kEdit,
                                            FieldDifferences(names, before, RowTexts(names)));
        return !history || connection.Execute(*history);
    };
    const auto updateMirror = [&](DbConnection& mirror) {
        // The mirror row is found by the main row's id, which AddNewRecord made the same on both
        // sides.
        return mirror.UpdateRow(m_rows->Table(), m_rows->CurrentRowid(), names, values, 0) &&
               (!history || mirror.Execute(*history));
    };
    return WriteBoth(update, updateMirror, customer);
}

bool CAccessDb::CanWriteRow(const QStringList& names, const QStringList& values) {
    m_error = {};
    // No open result set: 0 without any error stored or reported.
    if (!m_recordsetOpen)
        return false;
    // Example: names {A, B} with values {x} fail here and are reported.
    if (names.size() == values.size())
        return true;
    Fail(DbError::Kind::Operation, "The field names and values do not match.");
    return false;
}

// The mirror takes a row write by the row's key and keeps no result set of its own.
int CAccessDb::WriteToMirror(const std::function<bool(DbConnection&)>& write) {
    // With no mirror, or one dropped after a failure, the write reached the customer database
    // alone, so no mirror is in step any more.
    if (!MirrorAttached() || !m_mirrorConnection) {
        m_mirrorInStep.clear();
        return 1;
    }
    // A failed mirror write still yields 1, because the customer side kept its change.
    return write(*m_mirrorConnection) ? 1 : MirrorFailed(m_mirrorConnection->LastError());
}

// The customer database has the change and the action goes on; the mirror is left out until
// the next open, so one failure gives one message.
int CAccessDb::MirrorFailed(QString error) {
    m_mirrorConnection.reset();
    m_mirrorInStep.clear();
    Fail(DbError::Kind::MirrorFailed, error);
    return 1;
}

int CAccessDb::MoveNext() {
    return Step(&StaticResultSet::MoveNext, &StaticResultSet::Eof);
}

int CAccessDb::MovePrevious() {
    return Step(&StaticResultSet::MovePrevious, &StaticResultSet::Bof);
}

// A step that is already past the end moves nothing.
int CAccessDb::Step(bool (StaticResultSet::*move)(), bool (StaticResultSet::*atEnd)() const) {
    // Example: on the last row, MoveNext reaches Eof and returns 0; called again, it returns 0
    // without moving.
    if (!m_recordsetOpen || ((*m_rows).*atEnd)())
        return 0;
    ((*m_rows).*move)();
    // 1 means the cursor landed on a row, not merely that it moved.
    return ((*m_rows).*atEnd)() ? 0 : 1;
}

int CAccessDb::GetFieldText(const QString& name, QString& text) {
    m_error = {};
    if (!m_dbOpen)
        return 0;
    // The database is open, but no query ran or the last one failed.
    if (!m_rows)
        return Fail(DbError::Kind::Operation, "Operation is not allowed when the object is closed.");
    return m_rows->FieldText(name, &text) ? 1 : Fail(DbError::Kind::Operation, m_rows->LastError());
}

long CAccessDb::GetFieldInt(const QString& name) {
    QString text;
    if (!GetFieldText(name, text))
        return 0;
    // atol reads leading digits only: "42abc" gives 42 and a non-number gives 0, as does any
    // failure above.
    return std::atol(text.toUtf8().constData());
}

qint64 CAccessDb::GetRecordVersion() const {
    // 0 also before the first row and past the last, where no row is current.
    return m_rows && !m_rows->Bof() && !m_rows->Eof() ? m_rows->CurrentVersion() : 0;
}

int CAccessDb::GetRecordCount() const {
    return m_rows ? m_rows->RecordCount() : 0;
}

void CAccessDb::SetMirrorPath(const QString& path) {
    m_mirrorPath = path;
}

QString CAccessDb::GetProgramDir() {
    return ProgramInfo::ProgramDir();
}

size_t CAccessDb::RecordsetMemoryBytes() const {
    return m_rows ? m_rows->MemoryBytes() : 0;
}

// Every failure goes through here, so LastError and the report always agree.
int CAccessDb::Fail(DbError::Kind kind, const QString& reason) {
    m_error = {kind, reason};
    if (m_report)
        m_report(m_error);
    return 0;
}

namespace {

const char* const kPasswordVariable = "LUMESTRA_DB_PASSWORD";

std::optional<QString>& TakenPassword() {
    // Unset until the first take; a later take overwrites it.
    static std::optional<QString> password;
    return password;
}

// Where the environment the process was started with lies in its memory (fields 50 and 51 of
// /proc/self/stat); nothing when the system does not tell.
std::optional<std::pair<quintptr, quintptr>> StartEnvironmentBlock() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return std::nullopt;
    // The process name, in parentheses, may hold blanks; the fields after it do not.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    // Example: a line "123 (my prog) S 1 …" is cut after ") ", so values[0] is field 3, the state,
    // and field 50 sits at index 47.
    constexpr size_t kEnvStart = 50 - 3;
    // A shorter line gives nothing, and WipeStartValue then leaves the value where it is.
    if (values.size() <= kEnvStart + 1)
        return std::nullopt;
    return std::make_pair(quintptr(std::stoull(values[kEnvStart])),
                          quintptr(std::stoull(values[kEnvStart + 1])));
}

// Removing a variable only drops it from the list the C library keeps: its text stays in the
// block the process was started with, which /proc/<pid>/environ shows for as long as it runs. The
// value is overwritten there. Texts set while running live elsewhere and belong to the C library.
void WipeStartValue(const char* name) {
    const auto block = StartEnvironmentBlock();
    if (!block)
        return;
    const size_t nameLength = std::strlen(name);
    // Only entries whose text lies inside the start block are touched; one set while running
    // points elsewhere and is skipped.
    for (char** entry = environ; *entry; ++entry) {
        const quintptr at = quintptr(*entry);
        // The name must be followed by '=', so a variable whose name merely begins with the same
        // text is left alone.
        if (at < block->first || at >= block->second || std::strncmp(*entry, name, nameLength) != 0 ||
            (*entry)[nameLength] != '=')
            continue;
        char* value = *entry + nameLength + 1;
        // Zeroed in place over its whole length, so the entry then reads as the name with nothing
        // after the '='.
        std::memset(value, 0, std::strlen(value));
    }
}

} // namespace

void TakeDatabasePassword() {
    // The setting is read before it is wiped; a second call finds the variable gone and takes the
    // built-in default.
    TakenPassword() = qEnvironmentVariableIsSet(kPasswordVariable) ? qEnvironmentVariable(kPasswordVariable)
                                                                   : QStringLiteral("kestra207");
    // Wipe before unsetting: once unset, the entry leaves environ and its start text could no
    // longer be found.
    WipeStartValue(kPasswordVariable);
    qunsetenv(kPasswordVariable);
}

QString DatabasePassword() {
    if (!TakenPassword())
        TakeDatabasePassword();
    return *TakenPassword();
}

QString MainDatabasePath() {
    return QDir::toNativeSeparators(ProgramInfo::DataDir() + "/" + DataFiles::kDatabase);
}

DataSource CurrentDataSource() {
    const QString server = ServerChoice::ConnectionText();
    // A chosen server wins, and its source carries only the connection text.
    return server.isEmpty() ? DataSource{MainDatabasePath(), DatabasePassword(), {}}
                            : DataSource{{}, {}, server};
}

bool EnsureConnection(CAccessDb& db) {
    // A database already open is left as it is, whatever source it was opened on.
    return db.DbOpen() || db.Open(CurrentDataSource()) == 1;
}

void PrefetchDatabaseKey() {
    // Without a password there is no key to derive.
    if (DatabasePassword().isEmpty())
        return;
    RawKeyCache::Prefetch(MainDatabasePath(), DatabasePassword());
}
