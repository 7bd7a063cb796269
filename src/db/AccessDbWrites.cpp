// The writes of CAccessDb that keep the change history and the trash beside the customer records.
#include "db/AccessDb.h"

#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "db/core/StatementParser.h"
#include "db/core/StaticResultSet.h"

#include <vector>

namespace {

// All of `write` is kept, or none of it.
bool InOneTransaction(DbConnection& connection, const std::function<bool(DbConnection&)>& write) {
    // When BEGIN fails nothing has started, so no rollback is tried.
    if (!connection.ExecuteNative("BEGIN"))
        return false;
    if (write(connection) && connection.ExecuteNative("COMMIT"))
        return true;
    // ROLLBACK may replace the connection's last error, so the first failure's text and conflict
    // flag are saved and set again, and SetError's result is returned.
    const QString error = connection.LastError();
    const bool conflict = connection.Conflict();
    connection.ExecuteNative("ROLLBACK");
    return connection.SetError(error, conflict);
}

// The history of a record that leaves the table or comes back: each stored field, from or to
// its text.
QList<FieldChange> WholeRecord(const QStringList& values, bool leaving) {
    // The id column is skipped; a leaving record puts each text on the old side, so a name "Ann"
    // becomes the change name: "Ann" to empty, while a returning one has it as the new text.
    QList<FieldChange> changes;
    const QStringList& columns = CustomerTable::ColumnNames();
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i] != CustomerTable::kIdColumn)
            changes.append(leaving ? FieldChange{columns[i], values.value(i), {}}
                                   : FieldChange{columns[i], {}, values.value(i)});
    return changes;
}

} // namespace

bool CAccessDb::ReadsCustomers() const {
    // True only while a result set is held and it reads the customer table.
    return m_rows && m_rows->Table() == CustomerTable::kTable;
}

QStringList CAccessDb::RowTexts(const QStringList& names) const {
    QStringList texts;
    for (const QString& name : names) {
        QString text;
        m_rows->FieldText(name, &text);
        texts.append(text);
    }
    return texts;
}

// The main write runs first and the mirror only after it succeeded; with `together` each side gets
// its own transaction, and a main failure on an update conflict gives 0 instead of an error.
int CAccessDb::WriteBoth(const Write& write, const Write& mirrorWrite, bool together) {
    const bool written = together ? InOneTransaction(*m_connection, write) : write(*m_connection);
    if (!written)
        return m_updateConflict ? 0 : Fail(DbError::Kind::Operation, m_connection->LastError());
    return WriteToMirror([&](DbConnection& mirror) {
        return together ? InOneTransaction(mirror, mirrorWrite) : mirrorWrite(mirror);
    });
}

// The records the statement deletes are read first: each goes into the trash, and its fields
// into the history, in the transaction that deletes it.
int CAccessDb::DeleteCustomers(const Sql::Statement& remove) {
    // A SELECT * with the delete's own WHERE and values reads the rows that statement will remove.
    Sql::Statement select;
    select.table = remove.table;
    Sql::Expression star;
    star.kind = Sql::Expression::Kind::Star;
    select.columns.push_back({star, {}});
    select.where = remove.where;
    select.values = remove.values;
    const std::unique_ptr<StaticResultSet> rows = m_connection->Query(select);
    if (!rows)
        return Fail(DbError::Kind::Operation, m_connection->LastError());
    std::vector<Sql::Statement> kept;
    for (; !rows->Eof(); rows->MoveNext()) {
        QStringList values;
        for (const QString& column : CustomerTable::ColumnNames()) {
            QString text;
            rows->FieldText(column, &text);
            values.append(text);
        }
        const std::optional<Sql::Statement> trash = m_history.TrashRow(CustomerTable::ColumnNames(), values);
        const std::optional<Sql::Statement> history =
            m_history.HistoryRows(rows->CurrentRowid(), HistoryActions::kDelete, WholeRecord(values, true));
        // One row that cannot be kept stops everything before any statement is run.
        if (!trash || !history)
            return Fail(DbError::Kind::Operation, "The deleted record cannot be kept in the trash.");
        kept.push_back(*trash);
        kept.push_back(*history);
    }
    // Trash and history rows are written before the delete, and the same statements go to the
    // mirror.
    const auto write = [&](DbConnection& connection) {
        for (const Sql::Statement& statement : kept)
            if (!connection.Execute(statement))
                return false;
        return connection.Execute(remove);
    };
    return WriteBoth(write, write, true);
}

int CAccessDb::BringBackRecord(std::int64_t trashKey, std::int64_t record, const QStringList& names,
                               const QStringList& values) {
    m_error = {};
    if (!m_dbOpen)
        return Fail(DbError::Kind::Operation, "The connection is closed.");
    QString refusal;
    const std::optional<Sql::Statement> leaveTrash =
        StatementParser::Parse("DELETE FROM " + TrashTable::kTable + " WHERE " + TrashTable::kKey + " = ?",
                               {QString::number(trashKey)}, &refusal);
    // The values are put in ColumnNames order by name; a column missing from `names` gets an empty
    // text from value(-1).
    QStringList stored;
    for (const QString& column : CustomerTable::ColumnNames())
        stored.append(values.value(names.indexOf(column)));
    const std::optional<Sql::Statement> history =
        m_history.HistoryRows(record, HistoryActions::kPutBack, WholeRecord(stored, false));
    if (!leaveTrash || !history)
        return Fail(DbError::Kind::Operation, refusal);
    // The record goes back under its old number, then leaves the trash, and its history is
    // written, all in one transaction per side.
    const auto write = [&](DbConnection& connection) {
        return connection.InsertRow(CustomerTable::kTable, names, values, record).has_value() &&
               connection.Execute(*leaveTrash) && connection.Execute(*history);
    };
    return WriteBoth(write, write, true);
}
