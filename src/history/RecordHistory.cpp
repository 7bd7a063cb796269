/*
 * Reads a customer record's history newest first, works out which field texts put it back as it
 * was before a chosen step, and writes them. BeforeChange relies on the newest-first order Read
 * gives, and PutBack takes the Fields that BeforeChange returns.
 */
#include "history/RecordHistory.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"

namespace RecordHistory {

bool Read(CAccessDb& db, std::int64_t record, QList<HistoryEntry>& entries) {
    entries.clear();
    if (!EnsureConnection(db) ||
        !db.OpenRecordset("SELECT * FROM " + HistoryTable::kTable + " WHERE " + HistoryTable::kRecord +
                              " = ? ORDER BY " + HistoryTable::kKey + " DESC",
                          {QString::number(record)}))
        return false;
    const auto text = [&db](const QString& column) {
        QString value;
        db.GetFieldText(column, value);
        return value;
    };
    for (int i = 0; i < db.GetRecordCount(); ++i, db.MoveNext())
        entries.append({text(HistoryTable::kKey).toLongLong(), text(HistoryTable::kTime),
                        text(HistoryTable::kUser), text(HistoryTable::kDesk), record,
                        text(HistoryTable::kField), text(HistoryTable::kOld), text(HistoryTable::kNew),
                        text(HistoryTable::kAction), text(HistoryTable::kStep)});
    db.CloseRecordset();
    return true;
}

Fields BeforeChange(const QList<HistoryEntry>& newestFirst, qsizetype index) {
    // The chosen step's rows may lie on both sides of the chosen row; the rows before the step
    // are the ones below its oldest row.
    qsizetype last = index;
    // Finds the step's oldest row. With rows [phone b→c step B, phone a→b step A, name m→n step A]
    // and index 1, last is 2.
    for (qsizetype i = index; i < newestFirst.size(); ++i)
        if (newestFirst[i].step == newestFirst[index].step)
            last = i;
    Fields fields;
    // From there toward the newest, each field keeps the old text of its oldest change. In the
    // example, name gets m, phone gets a, and step B's phone row is passed over.
    for (qsizetype i = last; i >= 0; --i) {
        const HistoryEntry& entry = newestFirst[i];
        if (entry.field.isEmpty() || fields.names.contains(entry.field))
            continue;
        fields.names.append(entry.field);
        fields.values.append(entry.oldText);
    }
    return fields;
}

int PutBack(CAccessDb& db, std::int64_t record, const Fields& fields) {
    if (!EnsureConnection(db) || !db.OpenRecordset("SELECT * FROM " + CustomerTable::kTable + " WHERE " +
                                                       CustomerTable::kIdColumn + " = ?",
                                                   {QString::number(record)}))
        return 0;
    // A record that is gone gives -1, told apart from a failed read, which gives 0.
    if (db.GetRecordCount() < 1)
        return -1;
    // The step lives until the return, so the update is recorded under the put-back action.
    const HistoryStep step(db.History(), HistoryActions::kPutBack);
    return db.UpdateRecord(fields.names, fields.values);
}

} // namespace RecordHistory
