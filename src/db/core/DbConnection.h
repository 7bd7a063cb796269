#pragma once

#include "db/core/Statement.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class StaticResultSet;

// Takes the rows of a query as the engine hands them over.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The names of the fields, before the first row.
    virtual void Columns(const QStringList& names) = 0;
    // One row: its key (0 when the query reads no table), its version (0 where the engine keeps
    // none) and the UTF-8 texts of its fields (a NULL is empty), valid during the call only.
    virtual void Row(std::int64_t key, std::int64_t version, std::span<const std::string_view> fields) = 0;
};

// One connection to the customer data, whichever engine keeps it: the encrypted file of a
// single desk or the server that several desks share. Statements are structures (Sql::Statement)
// that each engine renders in its own SQL; a text in the program's own dialect (SELECT TOP n,
// true, cdate(...), LIKE ignoring the case of Latin letters, ? parameters) is read into one by
// StatementParser, which refuses what it does not understand. Every failing call returns false
// (or null) and leaves the engine's text (or the parser's reason) for the error in LastError().
class DbConnection {
  public:
    virtual ~DbConnection() = default;

    // Runs a statement with its parameters; returned rows are dropped.
    bool Execute(const QString& statement, const QStringList& params = {});
    virtual bool Execute(const Sql::Statement& statement) = 0;
    // A snapshot of the rows of a SELECT.
    std::unique_ptr<StaticResultSet> Query(const QString& statement, const QStringList& params = {});
    std::unique_ptr<StaticResultSet> Query(const Sql::Statement& statement);
    // Runs the engine's own SQL unchanged (schema work, transactions).
    virtual bool ExecuteNative(const QString& sql) = 0;

    // Hands the rows of a SELECT to `sink`, each with its table key and version.
    bool Select(const QString& statement, const QStringList& params, RowSink& sink);
    virtual bool Select(const Sql::Statement& statement, RowSink& sink) = 0;
    // Hands the named fields of the row with key `key` to `sink`; false when there is none.
    virtual bool ReadRow(const QString& table, std::int64_t key, const QStringList& columns,
                         RowSink& sink) = 0;
    // Adds a row (with `key` when given); the new key, or nullopt.
    virtual std::optional<std::int64_t> InsertRow(const QString& table, const QStringList& names,
                                                  const QStringList& values,
                                                  std::optional<std::int64_t> key) = 0;
    // Adds rows with the same fields; their new keys in the order of `rows`, or nullopt. An engine
    // that pays for each statement sent sends many rows at once.
    virtual std::optional<std::vector<std::int64_t>> InsertRows(const QString& table, const QStringList& names,
                                                                const QList<QStringList>& rows);
    // Changes the row with key `key`. A `version` other than 0 is the one the change was made
    // against: when the row has another by now, nothing is written and Conflict() tells that
    // another desk changed the row meanwhile.
    virtual bool UpdateRow(const QString& table, std::int64_t key, const QStringList& names,
                           const QStringList& values, std::int64_t version) = 0;

    // Whether another desk can change the data meanwhile (rows then carry versions).
    virtual bool Shared() const = 0;
    // How many other desks work on the same data; -1 when it cannot be read.
    virtual int OtherDesks() { return 0; }
    // The columns of `table` this connection's login may not read (a server enforces them): they
    // read as empty, are never written and never named in a statement sent.
    virtual QStringList UnreadableColumns(const QString&) { return {}; }
    // Whether this connection's login may add rows to `table`.
    virtual bool MayInsert(const QString&) { return true; }

    const QString& LastError() const { return m_error; }
    // Whether the last failed update found the row changed by another desk.
    bool Conflict() const { return m_conflict; }
    bool SetError(const QString& error, bool conflict = false);

  private:
    // The statement a text of the dialect states; nullopt, with the reason as the error, when refused.
    std::optional<Sql::Statement> Parse(const QString& statement, const QStringList& params);

    QString m_error;
    bool m_conflict = false;
};

// Where the customer data lives: an encrypted file opened with a password, or a server named by
// a connection text.
struct DataSource {
    QString path;
    QString password;
    QString server;
    bool IsServer() const { return !server.isEmpty(); }
};

// The ADO texts the connection layer has always given for a missing row.
namespace RowErrors {
inline constexpr const char* kNoCurrentRow =
    "Either BOF or EOF is True, or the current record has been deleted. "
    "Requested operation requires a current record.";
inline constexpr const char* kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
} // namespace RowErrors
