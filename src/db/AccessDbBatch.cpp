// Many customer records written at once: one transaction per file, statements bound row by row
// and history rows sent in chunks, so a large import takes about as long as a plain copy.
#include "db/AccessDb.h"

#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"

#include <QUuid>

#include <algorithm>

namespace {

// Nine values a row: within the 999 parameters the file engine takes in one statement.
constexpr qsizetype kHistoryRowsPerStatement = 100;
// Inserts go to the engine this many rows at a time, and updates and removals ask the progress
// callback after every this many; 450 inserts, for example, make chunks of 200, 200 and 50.
constexpr size_t kRowsPerProgress = 200;

// The history rows of one batch on one connection, sent a chunk at a time.
class HistoryWriter {
  public:
    // `fixed` must hold at least five texts, since Add reads indexes 0 to 4 of it for every row.
    HistoryWriter(DbConnection& connection, QStringList fixed) : m_connection(connection), m_fixed(std::move(fixed)) {}

    bool Add(std::int64_t record, const QString& field, const QString& oldText, const QString& newText) {
        // The nine values must line up with HistoryTable::WrittenColumns(), whose count sets the
        // placeholders of each row in Flush.
        m_values << m_fixed[0] << m_fixed[1] << m_fixed[2] << QString::number(record) << field << oldText
                 << newText << m_fixed[3] << m_fixed[4];
        // The 100th row sends the chunk and returns Flush's result; earlier calls only buffer and
        // return true.
        return ++m_rows < kHistoryRowsPerStatement || Flush();
    }

    bool Flush() {
        // With nothing held no statement is sent, so Commit on a side with no history still
        // succeeds.
        if (m_rows == 0)
            return true;
        const QString row = "(" + QStringList(HistoryTable::WrittenColumns().size(), "?").join(',') + ")";
        const bool sent = m_connection.Execute("INSERT INTO " + HistoryTable::kTable + " (" +
                                                   HistoryTable::WrittenColumns().join(',') + ") VALUES " +
                                                   QStringList(m_rows, row).join(','),
                                               m_values);
        // The buffer is emptied whether or not the statement succeeded, so a failed chunk is never
        // sent twice; the caller must stop on false.
        m_values.clear();
        m_rows = 0;
        return sent;
    }

  private:
    DbConnection& m_connection;
    const QStringList m_fixed; // time, user, desk, action, step
    QStringList m_values;
    qsizetype m_rows = 0;
};

// One file's (or the server's) part of a batch, in its own transaction.
class BatchSide {
  public:
    // The transaction begins here; Open reports whether BEGIN succeeded, and every later write on
    // this side runs inside it.
    BatchSide(DbConnection& connection, const QStringList& fixed) : m_connection(connection), m_history(connection, fixed) {
        m_open = connection.ExecuteNative("BEGIN");
    }
    // Until Commit clears m_open, destruction rolls back, so any early return from WriteBatch
    // undoes this side's rows and history.
    ~BatchSide() {
        if (m_open)
            m_connection.ExecuteNative("ROLLBACK");
    }

    bool Open() const { return m_open; }
    // New records numbered by the engine; their numbers, or nothing.
    std::optional<std::vector<std::int64_t>> Insert(const QList<QStringList>& rows) {
        const std::optional<std::vector<std::int64_t>> added =
            m_connection.InsertRows(CustomerTable::kTable, CustomerTable::StoredColumnNames(), rows);
        // Each new number also gets a history row; a failure in the insert or in that history
        // gives nullopt.
        return added && Added(*added) ? added : std::nullopt;
    }
    // New records under the numbers given (the mirror's copies of the database's).
    bool Insert(const QList<QStringList>& rows, const std::vector<std::int64_t>& keys) {
        // `keys` must hold one number per row; each row goes in with its own statement, stopping
        // at the first failure.
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!m_connection.InsertRow(CustomerTable::kTable, CustomerTable::StoredColumnNames(), rows[i],
                                        keys[size_t(i)]))
                return false;
        return Added(keys);
    }
    bool Update(const CustomerBatch::Change& change) {
        if (!m_connection.UpdateRow(CustomerTable::kTable, change.record, CustomerTable::StoredColumnNames(),
                                    change.after, 0))
            return false;
        // One history row per column whose text changed; value() gives an empty text past the end,
        // so a shorter `before` list counts as empty there.
        const QStringList& names = CustomerTable::StoredColumnNames();
        for (qsizetype i = 0; i < names.size(); ++i)
            if (change.before.value(i) != change.after.value(i) &&
                !m_history.Add(change.record, names[i], change.before.value(i), change.after.value(i)))
                return false;
        return true;
    }
    bool Remove(std::int64_t record) {
        // The history row of a removal has no field name and keeps the record's number as its old
        // text.
        return m_connection.Execute("DELETE FROM " + CustomerTable::kTable + " WHERE " + CustomerTable::kIdColumn +
                                        " = ?",
                                    {QString::number(record)}) &&
               m_history.Add(record, {}, QString::number(record), {});
    }
    // The history row of a new record has no field name and its number as the new text.
    bool Added(const std::vector<std::int64_t>& keys) {
        for (const std::int64_t key : keys)
            if (!m_history.Add(key, {}, {}, QString::number(key)))
                return false;
        return true;
    }
    bool Commit() {
        // The last history chunk is flushed before COMMIT so it lands in the same transaction; on
        // any failure m_open stays true and destruction rolls back.
        if (!m_history.Flush() || !m_connection.ExecuteNative("COMMIT"))
            return false;
        m_open = false;
        return true;
    }
    const QString& Error() const { return m_connection.LastError(); }

  private:
    DbConnection& m_connection;
    HistoryWriter m_history;
    bool m_open = false;
};

} // namespace

// Returns 1 when the main side committed, -1 when goOn returned false (both transactions roll back
// on leaving), otherwise what Fail or MirrorFailed return.
int CAccessDb::WriteBatch(const CustomerBatch& batch, std::vector<std::int64_t>* added,
                          const std::function<bool(qsizetype done)>& goOn) {
    m_error = {};
    if (!m_dbOpen)
        return Fail(DbError::Kind::Operation, "The connection is closed.");
    // The step is the batch's own, else the history's current one, else a new UUID.
    const QString step = !batch.step.isEmpty()           ? batch.step
                         : !m_history.StepId().isEmpty() ? m_history.StepId()
                                                         : QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QStringList fixed = {m_history.Now().toString(SideTables::kTimeFormat), m_history.User(),
                               m_history.Desk(), batch.action, step};
    BatchSide main(*m_connection, fixed);
    // A mirror that cannot begin does not stop the main write: its error is kept and it is skipped
    // from then on.
    const bool mirrored = MirrorAttached() && m_mirrorConnection;
    std::optional<BatchSide> mirror;
    if (mirrored)
        mirror.emplace(*m_mirrorConnection, fixed);
    bool mirrorOk = !mirrored || mirror->Open();
    QString mirrorError = mirrorOk ? QString() : mirror->Error();
    // A main failure ends the write; a mirror failure only keeps the first error and turns the
    // mirror off for the remaining steps.
    const auto both = [&](const auto& onMain, const auto& onMirror) {
        if (!onMain(main))
            return false;
        if (mirrorOk && mirrored && !onMirror(*mirror)) {
            mirrorOk = false;
            mirrorError = mirror->Error();
        }
        return true;
    };
    if (!main.Open())
        return Fail(DbError::Kind::Operation, main.Error());
    std::vector<std::int64_t> keys;
    qsizetype done = 0;
    // Gives 0 when the write failed, -1 when goOn asked to stop, 1 to go on; `done` already counts
    // the inserts, so after 450 inserts the 150th update reaches 600 and calls goOn.
    const auto advance = [&](const auto& write) {
        if (!write())
            return 0;
        if (goOn && ++done % qsizetype(kRowsPerProgress) == 0 && !goOn(done))
            return -1;
        return 1;
    };
    for (size_t first = 0; first < batch.inserts.size(); first += kRowsPerProgress) {
        const QList<QStringList> rows(batch.inserts.begin() + qsizetype(first),
                                      batch.inserts.begin() + qsizetype(std::min(first + kRowsPerProgress,
                                                                                batch.inserts.size())));
        std::vector<std::int64_t> numbers;
        // The main side runs first and fills `numbers`, so the mirror stores each chunk under the
        // same record numbers the main engine gave.
        const auto insert = [&](BatchSide& side) {
            std::optional<std::vector<std::int64_t>> given = side.Insert(rows);
            numbers = given.value_or(std::vector<std::int64_t>());
            return given.has_value();
        };
        if (!both(insert, [&](BatchSide& side) { return side.Insert(rows, numbers); }))
            return Fail(DbError::Kind::Operation, main.Error());
        keys.insert(keys.end(), numbers.begin(), numbers.end());
        done += rows.size();
        // Progress is reported after every insert chunk, not only every 200th row.
        if (goOn && !goOn(done))
            return -1;
    }
    for (const CustomerBatch::Change& change : batch.updates) {
        const auto update = [&](BatchSide& side) { return side.Update(change); };
        if (const int result = advance([&] { return both(update, update); }); result <= 0)
            return result < 0 ? -1 : Fail(DbError::Kind::Operation, main.Error());
    }
    for (const std::int64_t record : batch.removals) {
        const auto remove = [&](BatchSide& side) { return side.Remove(record); };
        if (const int result = advance([&] { return both(remove, remove); }); result <= 0)
            return result < 0 ? -1 : Fail(DbError::Kind::Operation, main.Error());
    }
    // A last chance to stop before anything is committed.
    if (goOn && !goOn(done))
        return -1;
    // The main side commits before the mirror; if it fails, the mirror still rolls back when it
    // goes out of scope.
    if (!main.Commit())
        return Fail(DbError::Kind::Operation, main.Error());
    // Numbers are handed back only after a successful commit.
    if (added)
        *added = std::move(keys);
    if (!mirrored) {
        m_mirrorInStep.clear();
        return 1;
    }
    // Once the main side is committed its changes stay even when the mirror fails.
    if (mirrorOk && mirror->Commit())
        return 1;
    // Resetting rolls back a mirror whose commit did not go through; when no earlier mirror error
    // was kept, the commit's own error is reported.
    mirror.reset();
    return MirrorFailed(mirrorError.isEmpty() ? m_mirrorConnection->LastError() : mirrorError);
}
