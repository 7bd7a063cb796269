/*
 * Turns an imported sheet's rows into a batch of inserts and updates without writing anything.
 * Each row becomes stored values and is checked against the known records, which also take every
 * added row with id 0. The row is then inserted, skipped or merged: a merge into a row added
 * earlier rewrites its pending insert, and a merge into an existing record builds one update per
 * record.
 */
#include "import/core/ImportPlan.h"

#include "db/core/CustomerFields.h"
#include "history/core/ChangeRecorder.h"
#include "import/core/KnownRecords.h"
#include "import/core/ValueReading.h"

namespace ImportPlan {
namespace {

// Whether a stored text says nothing: what an empty field is stored as.
bool Says(const QString& text) {
    // Texts that count as saying nothing, so a merge never lets them overwrite a record's value.
    static const QStringList kNothing = {"", "-", "0", "00-00-00", "00-00"};
    return !kNothing.contains(text);
}

// The values of a row in stored form (empty fields' forms for columns not mapped); false when a
// value cannot be read and the row is to be left out.
bool RowValues(const QStringList& cells, int rowNumber, const Sheet& sheet, const Options& options,
               QStringList& values, QList<Problem>& problems) {
    // Every column starts as the stored form of an empty text, which is dereferenced, so empty
    // text must always read. Mapped cells then overwrite their columns.
    const QStringList& columns = CustomerTable::StoredColumnNames();
    values.clear();
    for (const QString& column : columns)
        values.append(*ValueReading::Stored(
            CustomerFields::Of(CustomerTable::ListColumn(CustomerTable::ColumnNames().indexOf(column))), {}));
    bool readable = true;
    for (qsizetype c = 0; c < options.mapping.size(); ++c) {
        if (!options.mapping[c])
            continue;
        const CustomerFields::Field& field = CustomerFields::Of(*options.mapping[c]);
        // A row shorter than the header reads its missing cells as empty.
        const QString cell = cells.value(c);
        const std::optional<QString> stored = ValueReading::Stored(field, cell);
        if (stored) {
            values[columns.indexOf(CustomerTable::ColumnName(field.column))] = *stored;
            continue;
        }
        // The column is reported counting from 1, and the header is taken from the sheet's first
        // row.
        problems.append({rowNumber, int(c) + 1, sheet.first().value(c), cell});
        readable = false;
    }
    // Problems are recorded either way. With LeaveEmpty, the unreadable values keep their empty
    // form and the row is still kept.
    return readable || options.badValues == BadValues::LeaveEmpty;
}

// The merged values: the row's text where it says something, else the record's.
QStringList Merged(const QStringList& record, const QStringList& row) {
    QStringList values = record;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (Says(row.value(i)))
            values[i] = row[i];
    return values;
}

bool Blank(const QStringList& cells) {
    for (const QString& cell : cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

Plan Make(const Sheet& sheet, const Options& options, KnownRecords& known) {
    Plan plan;
    plan.batch.action = HistoryActions::kImport;
    // Where a merge goes: a record's update, or a row the import adds.
    QHash<qsizetype, size_t> updateOf;
    QHash<qsizetype, size_t> insertOf;
    QStringList values;
    for (qsizetype r = 1; r < sheet.size(); ++r) {
        if (Blank(sheet[r]))
            continue;
        // Sheet index 1 is row 2 as the sheet numbers it, since the header is row 1.
        const int rowNumber = int(r) + 1;
        if (!RowValues(sheet[r], rowNumber, sheet, options, values, plan.problems)) {
            plan.badRows.append(rowNumber);
            continue;
        }
        const std::optional<qsizetype> match =
            options.duplicates == Duplicates::Add ? std::nullopt : known.Find(values);
        if (!match) {
            // The added row joins known with id 0, so a later row for the same couple matches it;
            // insertOf remembers which insert it is.
            insertOf.insert(known.Add({0, values}), plan.batch.inserts.size());
            plan.batch.inserts.push_back(values);
            ++plan.added;
            continue;
        }
        if (options.duplicates == Duplicates::Skip) {
            ++plan.skipped;
            continue;
        }
        ++plan.merged;
        KnownRecords::Record& record = known.At(*match);
        const QStringList merged = Merged(record.values, values);
        if (record.id == 0) {
            plan.batch.inserts[insertOf.value(*match)] = merged;
        } else if (merged != record.values) {
            if (!updateOf.contains(*match)) {
                updateOf.insert(*match, plan.batch.updates.size());
                // The first merge fixes the update's before values as the record stood; later
                // merges only change after.
                plan.batch.updates.push_back({record.id, record.values, {}});
            }
            plan.batch.updates[updateOf.value(*match)].after = merged;
        }
        record.values = merged;
    }
    return plan;
}

QString Place(const Problem& problem) {
    QString letters;
    // Column 28 gives B, then A, making "AB"; column 26 gives "Z"; column 3 gives "C".
    for (int column = problem.column; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return QStringLiteral("%1 列 %2 行").arg(letters).arg(problem.row);
}

} // namespace ImportPlan
