#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

class CAccessDb;

// One of two records to be merged.
struct MergeSide {
    QString id;
    QStringList values; // in the order of CustomerTable::StoredColumnNames()
    // By stored column: the key of the history row that last changed it (none: never changed).
    QMap<QString, std::int64_t> lastChange;
};

// Two records of one couple made one: per field the text of one of them, one number kept, the
// other record into the trash, all of it one step "合并" of the history.
namespace DuplicateMerge {

// Reads a record and when its fields last changed; false when it is not there or the connection
// failed (it has said why).
bool Read(CAccessDb& db, const QString& id, MergeSide& side);

// Whether a stored text says nothing: empty, or what a new record holds ("-", "0", "00-00-00").
bool IsEmptyText(const QString& text);

// Per stored field, whether `second`'s text is taken: the newer non-empty text, newer by the
// last change in the history, else by the record's number (a higher one was entered later).
QList<bool> DefaultChoice(const MergeSide& first, const MergeSide& second);

// The merged values: per field the chosen side's text.
QStringList Merged(const MergeSide& first, const MergeSide& second, const QList<bool>& takeSecond);

// Stores `values` in record `kept` and moves record `other` to the trash, as one step of the
// history; 1 when done, 0 when not (the connection has said why), -1 when `kept` is gone.
int Apply(CAccessDb& db, const QString& kept, const QString& other, const QStringList& values);

} // namespace DuplicateMerge
