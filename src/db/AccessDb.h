#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;
class StaticResultSet;

// The program's only path to its data. Every statement and row change goes to the customer
// database and then, while a mirror path is set, to the mirror database; reads come from the
// customer database alone. Operations return 1 when done and 0 when not done; an engine error
// is shown to the user once and the operation returns 0, so the caller's action stops.
class CAccessDb {
  public:
    CAccessDb();
    virtual ~CAccessDb();
    CAccessDb(const CAccessDb&) = delete;
    CAccessDb& operator=(const CAccessDb&) = delete;

    int Open(const QString& path, const QString& password);
    int Close();
    int OpenRecordset(const QString& statement, const QStringList& params = {});
    int CloseRecordset();
    int Execute(const QString& statement, const QStringList& params = {});
    int AddNewRecord(const QStringList& names, const QStringList& values);
    int UpdateRecord(const QStringList& names, const QStringList& values);
    int MoveNext();
    int MovePrevious();
    int GetFieldText(const QString& name, QString& text);
    long GetFieldInt(const QString& name);
    int GetRecordCount() const;
    void SetMirrorPath(const QString& path);
    static QString GetProgramDir();

    bool MirrorAttached() const { return !m_mirrorPath.isEmpty(); }
    // Heap bytes of the current result sets' rows.
    size_t RecordsetMemoryBytes() const;

    QString m_mirrorPath;
    QString m_dbPath;
    QString m_password;
    int m_dbOpen = 0;
    int m_recordsetOpen = 0;

  private:
    int OpenConnection(SqlConnection& connection, const QString& path, const QString& password);
    int Step(bool (StaticResultSet::*move)(), bool (StaticResultSet::*atEnd)() const);
    int WriteRow(bool (StaticResultSet::*write)(const QStringList&, const QStringList&),
                 const QStringList& names, const QStringList& values);
    int ReportEngineError(const QString& error) const;

    std::unique_ptr<StaticResultSet> m_rows;
    std::unique_ptr<SqlConnection> m_connection;
    std::unique_ptr<SqlConnection> m_mirrorConnection;
    std::unique_ptr<StaticResultSet> m_mirrorRows;
};

// The database password setting: LUMESTRA_DB_PASSWORD, "kestra207" when it is not set.
QString DatabasePassword();
// The customer database under the program folder.
QString MainDatabasePath();
// Starts deriving the customer database's key in the background, so that the program's first
// open of it does not wait for the slow derivation.
void PrefetchDatabaseKey();
// Opens the customer database on `db` when it is closed (with the mirror path it holds);
// 1 when it is open.
int EnsureConnection(CAccessDb& db);
