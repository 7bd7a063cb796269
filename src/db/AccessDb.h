#pragma once

#include "db/CustomerBatch.h"
#include "db/DataTransfer.h"
#include "db/core/DbConnection.h"
#include "db/core/DbError.h"
#include "history/core/ChangeRecorder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class StaticResultSet;

// The program's only path to its data. Every statement and row change goes to the customer
// database and then, while a mirror path is set, to the mirror database; reads come from the
// customer database alone. Operations return 1 when done and 0 when not done; an engine error
// stays in LastError() and is handed once to the report the owner set (the window shows it), and
// the operation returns 0, so the caller's action stops.
// Every change of a customer record (table 列表) is written down in the change history, in the
// transaction that makes it, and a deleted record goes into the trash; History() says who makes
// the changes and groups them into steps.
// A failure of the mirror alone does not stop the action: it is reported as well, the mirror
// takes no further part until the connection is opened again, and it no longer counts as in
// step, so the next refresh copies it afresh.
class CAccessDb {
  public:
    CAccessDb();
    virtual ~CAccessDb();
    CAccessDb(const CAccessDb&) = delete;
    CAccessDb& operator=(const CAccessDb&) = delete;

    int Open(const QString& path, const QString& password);
    // Opens the file or the server the source names; a server keeps no mirror.
    int Open(const DataSource& source);
    int Close();
    int OpenRecordset(const QString& statement, const QStringList& params = {});
    int CloseRecordset();
    // Closes the result set and gives the memory of its rows back to the system at once: for a
    // large result set whose rows now live elsewhere (the record list), not before the next query.
    void ReleaseRecordset();
    int Execute(const QString& statement, const QStringList& params = {});
    int AddNewRecord(const QStringList& names, const QStringList& values);
    // 0 without a message when another desk changed the row after the result set read it:
    // UpdateConflict() then tells the caller, who lets the user choose.
    int UpdateRecord(const QStringList& names, const QStringList& values);
    bool UpdateConflict() const { return m_updateConflict; }
    // Puts a customer record back under its old number `record` with those fields and removes
    // its row `trashKey` from the trash, in one transaction.
    int BringBackRecord(std::int64_t trashKey, std::int64_t record, const QStringList& names,
                        const QStringList& values);
    ChangeRecorder& History() { return m_history; }
    // Many customer records written as one change (AccessDbBatch.cpp): on the database and the
    // mirror each in one transaction, with their history rows; `goOn` is asked every few rows
    // and stops the whole batch, leaving both files untouched, when it answers false. 1 when
    // written (`added` then holds each new record's number), 0 on an error, -1 when stopped.
    // A record added or removed gets one history row without a field, its number the new or old
    // text, so the step can be taken back and no field's put back meets it.
    int WriteBatch(const CustomerBatch& batch, std::vector<std::int64_t>* added,
                   const std::function<bool(qsizetype done)>& goOn = {});
    // The version of the current row as the result set read it; 0 where the engine keeps none.
    qint64 GetRecordVersion() const;
    int MoveNext();
    int MovePrevious();
    int GetFieldText(const QString& name, QString& text);
    long GetFieldInt(const QString& name);
    int GetRecordCount() const;
    void SetMirrorPath(const QString& path);
    // Sets the mirror path and, while the customer database is open, opens that mirror beside it
    // (an empty path leaves the mirror out). False when the mirror does not open, which has been
    // reported and leaves the connection closed, as a failed Open does.
    bool AttachMirror(const QString& path);
    static QString GetProgramDir();

    // The error the last operation met; none after one that succeeded.
    const DbError& LastError() const { return m_error; }
    // `report` learns of every error as the operation that met it ends.
    void ReportErrorsTo(std::function<void(const DbError&)> report) { m_report = std::move(report); }

    bool MirrorAttached() const { return !m_mirrorPath.isEmpty() && !ServerMode(); }
    // Whether the data is on a server that other desks share.
    bool ServerMode() const { return m_source.IsServer(); }
    // How many other desks work on the same data now: 0 on a file, -1 when the server cannot tell.
    int OtherDesks() const;
    // The columns of `table` this login may not read, and whether it may add rows to `table`: what
    // a server enforces for a login of a lesser role; a file allows everything.
    QStringList UnreadableColumns(const QString& table) const;
    bool MayInsert(const QString& table) const;
    // All the data written into a new encrypted file (absent or empty) with that password.
    DataTransfer::Outcome WriteDataFile(const QString& path, const QString& password);
    // All the data replaced by that of an encrypted file, in one transaction.
    DataTransfer::Outcome ReplaceData(const QString& path, const QString& password);
    // What the connection was opened on (last opened).
    const DataSource& Source() const { return m_source; }
    const QString& MirrorPath() const { return m_mirrorPath; }
    const QString& DbPath() const { return m_source.path; }
    int DbOpen() const { return m_dbOpen; }
    int RecordsetOpen() const { return m_recordsetOpen; }
    // The mirror file known to hold every write made to the customer database: set by a refresh
    // that found or made it so, cleared by any write that reached the customer database alone.
    const QString& MirrorInStep() const { return m_mirrorInStep; }
    void SetMirrorInStep(const QString& path) { m_mirrorInStep = path; }
    // The mirror file found to belong to another database, which the user has been told of.
    const QString& ForeignMirror() const { return m_foreignMirror; }
    void SetForeignMirror(const QString& path) { m_foreignMirror = path; }
    // Heap bytes of the current result sets' rows.
    size_t RecordsetMemoryBytes() const;

  private:
    std::unique_ptr<DbConnection> OpenConnection(const DataSource& source);
    int Step(bool (StaticResultSet::*move)(), bool (StaticResultSet::*atEnd)() const);
    bool CanWriteRow(const QStringList& names, const QStringList& values);
    int WriteToMirror(const std::function<bool(DbConnection&)>& write);
    // Whether the current result set reads customer records, whose changes the history keeps.
    bool ReadsCustomers() const;
    // The current row's texts of those fields.
    QStringList RowTexts(const QStringList& names) const;
    int DeleteCustomers(const Sql::Statement& remove);
    // Runs `write` on the customer database, then `mirrorWrite` on the mirror, each in one
    // transaction when `together`; 1 when the customer database kept the change.
    using Write = std::function<bool(DbConnection&)>;
    int WriteBoth(const Write& write, const Write& mirrorWrite, bool together);
    int MirrorFailed(QString error); // a copy: the error lives in the connection it lets go
    // Keeps and reports the error; 0, the result of the failed operation.
    int Fail(DbError::Kind kind, const QString& reason = {});

    std::unique_ptr<StaticResultSet> m_rows;
    std::unique_ptr<DbConnection> m_connection;
    std::unique_ptr<DbConnection> m_mirrorConnection;
    QString m_mirrorPath;
    DataSource m_source; // its password also opens the mirror attached to it
    int m_dbOpen = 0;
    bool m_updateConflict = false;
    int m_recordsetOpen = 0;
    QString m_mirrorInStep;
    QString m_foreignMirror;
    DbError m_error;
    ChangeRecorder m_history;
    std::function<void(const DbError&)> m_report;
};

// Takes the database password setting from the environment: LUMESTRA_DB_PASSWORD, "kestra207"
// when it is not set. The variable is removed, so no program started later inherits it. The
// programs call it first thing; each call reads the environment afresh.
void TakeDatabasePassword();
// The password taken (taken at the first call when nothing took it before).
QString DatabasePassword();
// The customer database in the data folder.
QString MainDatabasePath();
// The data the program works on: the server chosen for this desk, else the customer database.
DataSource CurrentDataSource();
// Starts deriving the customer database's key in the background, so that the program's first
// open of it does not wait for the slow derivation.
void PrefetchDatabaseKey();
// Opens the current data source on `db` when it is closed (with the mirror path it holds);
// true when it is open.
bool EnsureConnection(CAccessDb& db);
