/*
 * Reads two customer records for merging, picks for each stored field which record's text to keep,
 * and writes the merge. Read fills a MergeSide with the record's column texts in StoredColumnNames
 * order, and with the history key of each field's latest change. DefaultChoice compares two sides
 * field by field using those keys. Merged builds the values from a list of choices, and Apply
 * writes them into the kept record and deletes the other one.
 */
#include "duplicates/DuplicateMerge.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "history/RecordHistory.h"

#include <utility>

namespace DuplicateMerge {
namespace {

const QString kById =
    "SELECT * FROM " + CustomerTable::kTable + " WHERE " + CustomerTable::kIdColumn + " = ?";

} // namespace

bool Read(CAccessDb& db, const QString& id, MergeSide& side) {
    side = {id, {}, {}};
    QList<HistoryEntry> entries;
    if (!RecordHistory::Read(db, id.toLongLong(), entries))
        return false;
    // Newest first: the first row of a field is its last change.
    for (const HistoryEntry& entry : entries)
        if (!side.lastChange.contains(entry.field))
            side.lastChange.insert(entry.field, entry.key);
    if (!db.OpenRecordset(kById, {id}) || db.GetRecordCount() < 1)
        return false;
    // Values follow StoredColumnNames order, which DefaultChoice, Merged and UpdateRecord all
    // index by. A single field that cannot be read fails the whole read.
    for (const QString& column : CustomerTable::StoredColumnNames()) {
        QString text;
        if (!db.GetFieldText(column, text))
            return false;
        side.values.append(text);
    }
    db.CloseRecordset();
    return true;
}

bool IsEmptyText(const QString& text) {
    static const QStringList kNothing = {"", "-", "0", "00-00-00", "00-00"};
    return kNothing.contains(text.trimmed());
}

QList<bool> DefaultChoice(const MergeSide& first, const MergeSide& second) {
    const QStringList& columns = CustomerTable::StoredColumnNames();
    QList<bool> takeSecond;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString& a = first.values.value(i);
        const QString& b = second.values.value(i);
        const auto age = [&](const MergeSide& side) {
            // The pairs compare by history key first and then by record number. A field changed in
            // the history beats one never changed (key 0). When both keys are 0, the higher number
            // wins: ids 12 and 40 make the second side (40) newer.
            return std::pair(side.lastChange.value(columns[i], 0), side.id.toLongLong());
        };
        // The second side's text is taken only when it says something and either the first says
        // nothing or the second is newer. Two empty texts keep the first.
        takeSecond.append(!IsEmptyText(b) && (IsEmptyText(a) || age(second) > age(first)));
    }
    return takeSecond;
}

QStringList Merged(const MergeSide& first, const MergeSide& second, const QList<bool>& takeSecond) {
    QStringList values;
    for (qsizetype i = 0; i < first.values.size(); ++i)
        values.append(takeSecond.value(i) ? second.values.value(i) : first.values.value(i));
    return values;
}

int Apply(CAccessDb& db, const QString& kept, const QString& other, const QStringList& values) {
    // The step object is held until the function returns, so the update and the delete below are
    // made while it exists.
    const HistoryStep step(db.History(), HistoryActions::kMerge);
    if (!EnsureConnection(db) || !db.OpenRecordset(kById, {kept}))
        return 0;
    if (db.GetRecordCount() < 1)
        return -1;
    if (!db.UpdateRecord(CustomerTable::StoredColumnNames(), values))
        return 0;
    // Execute's result is returned as it is.
    return db.Execute("DELETE FROM " + CustomerTable::kTable + " WHERE " + CustomerTable::kIdColumn + " = ?",
                      {other});
}

} // namespace DuplicateMerge
