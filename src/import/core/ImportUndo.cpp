/*
 * Finds the newest import in the history and, unless an undo row with its step id already exists,
 * plans the changes that undo it. Plan reads that import's history rows. A row with no field marks
 * a record the import added. A row with a field marks a merged record and holds that field's old
 * text. Added records still present become removals, and merged records still present become
 * updates back to their old texts. Each query's recordset is released or closed before the next
 * one opens on the same connection.
 */
#include "import/core/ImportUndo.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "history/core/ChangeRecorder.h"

#include <QHash>
#include <QSet>

namespace ImportUndo {
namespace {

using namespace HistoryTable;

// The texts of the first row of a query's column; nothing when it failed.
std::optional<QStringList> Column(CAccessDb& db, const QString& statement, const QStringList& params,
                                  const QString& column) {
    if (!db.OpenRecordset(statement, params))
        return std::nullopt;
    QStringList texts;
    // Every row's text is collected, not only the first; a query with no rows gives an empty list,
    // which callers tell apart from nullopt (a failed query).
    for (bool more = db.GetRecordCount() > 0; more; more = db.MoveNext()) {
        QString text;
        db.GetFieldText(column, text);
        texts.append(text);
    }
    db.ReleaseRecordset();
    return texts;
}

std::optional<QStringList> StoredValues(CAccessDb& db, std::int64_t record) {
    if (!db.OpenRecordset("SELECT * FROM " + CustomerTable::kTable + " WHERE " + CustomerTable::kIdColumn + " = ?",
                          {QString::number(record)}))
        return std::nullopt;
    QStringList values;
    for (const QString& column : CustomerTable::StoredColumnNames()) {
        QString text;
        db.GetFieldText(column, text);
        values.append(text);
    }
    // The fields are read before the count is checked; a record that is gone gives an empty list,
    // which Plan skips.
    const bool there = db.GetRecordCount() > 0;
    db.CloseRecordset();
    return there ? values : QStringList();
}

} // namespace

std::optional<QString> LastImport(CAccessDb& db, bool* failed) {
    *failed = false;
    const std::optional<QStringList> step = Column(
        db, "SELECT TOP 1 " + kStep + " FROM " + kTable + " WHERE " + kAction + " = ? ORDER BY " + kKey + " DESC",
        {HistoryActions::kImport}, kStep);
    if (!step) {
        *failed = true;
        return std::nullopt;
    }
    if (step->isEmpty())
        return std::nullopt;
    // An undo batch is written under the import's own step id with the undo action, so any such
    // row means this import was already undone.
    const std::optional<QStringList> undone =
        Column(db, "SELECT TOP 1 " + kKey + " FROM " + kTable + " WHERE " + kStep + " = ? AND " + kAction + " = ?",
               {step->first(), HistoryActions::kUndoImport}, kKey);
    *failed = !undone;
    // For example, an import "s7" with no undo row gives "s7", but once undone it gives nullopt
    // with failed false.
    return undone && undone->isEmpty() ? std::optional<QString>(step->first()) : std::nullopt;
}

std::optional<CustomerBatch> Plan(CAccessDb& db, const QString& step) {
    CustomerBatch batch{HistoryActions::kUndoImport, step, {}, {}, {}};
    if (!db.OpenRecordset("SELECT " + QStringList{kRecord, kField, kOld, kNew}.join(", ") + " FROM " + kTable +
                              " WHERE " + kStep + " = ? AND " + kAction + " = ? ORDER BY " + kKey,
                          {step, HistoryActions::kImport}))
        return std::nullopt;
    QList<std::int64_t> added;
    QList<std::int64_t> merged;
    QHash<std::int64_t, QHash<QString, QString>> before; // per merged record, each field's first old text
    for (bool more = db.GetRecordCount() > 0; more; more = db.MoveNext()) {
        const std::int64_t record = db.GetFieldInt(kRecord);
        QString field;
        QString oldText;
        db.GetFieldText(kField, field);
        db.GetFieldText(kOld, oldText);
        // An empty field is how the history marks an added record.
        if (field.isEmpty()) {
            added.append(record);
        } else {
            if (!before.contains(record))
                merged.append(record);
            // Rows come in key order, so the first old text is the value from before the import: a
            // field changed A to B and then B to C within one import restores A.
            if (!before[record].contains(field))
                before[record].insert(field, oldText);
        }
    }
    db.ReleaseRecordset();
    const std::optional<QStringList> present = Column(
        db, "SELECT " + CustomerTable::kIdColumn + " FROM " + CustomerTable::kTable, {}, CustomerTable::kIdColumn);
    if (!present)
        return std::nullopt;
    // The ids come back as texts, so the added ids are compared as texts too.
    const QSet<QString> there(present->cbegin(), present->cend());
    for (const std::int64_t record : added)
        if (there.contains(QString::number(record)))
            batch.removals.push_back(record);
    const QStringList& columns = CustomerTable::StoredColumnNames();
    for (const std::int64_t record : merged) {
        const std::optional<QStringList> now = StoredValues(db, record);
        if (!now)
            return std::nullopt;
        // The merged record was deleted after the import, so there is nothing to give back.
        if (now->isEmpty())
            continue;
        QStringList after = *now;
        // Only fields the import touched are restored; other fields keep their current texts,
        // later edits included.
        for (auto field = before[record].cbegin(); field != before[record].cend(); ++field)
            after[columns.indexOf(field.key())] = field.value();
        batch.updates.push_back({record, *now, after});
    }
    return batch;
}

} // namespace ImportUndo
