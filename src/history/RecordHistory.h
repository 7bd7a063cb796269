#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class CAccessDb;

// One row of the change history: one field of one record, as a change found and left it.
struct HistoryEntry {
    std::int64_t key = 0;
    QString time;
    QString user;
    QString desk;
    std::int64_t record = 0;
    QString field;
    QString oldText;
    QString newText;
    QString action;
    QString step;
};

// The change history of one customer record, read newest first, and what putting an entry back
// writes. Putting back goes through the connection's save path, so it is recorded itself.
namespace RecordHistory {

// Newest first; false when the connection could not read them (it has reported why).
bool Read(CAccessDb& db, std::int64_t record, QList<HistoryEntry>& entries);

// The field texts that put back the record as it was before the change of `entries[index]` (its
// whole step with it): for each field changed since, the text it had before its first change.
// In the order the fields were first found.
struct Fields {
    QStringList names;
    QStringList values;
};
Fields BeforeChange(const QList<HistoryEntry>& newestFirst, qsizetype index);

// Writes `fields` to the record as one step of putting back; 1 when written, 0 when not (the
// connection has reported why), -1 when the record is no longer there.
int PutBack(CAccessDb& db, std::int64_t record, const Fields& fields);

} // namespace RecordHistory
