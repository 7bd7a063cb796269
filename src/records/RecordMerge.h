#pragma once

#include <QList>
#include <QStringList>

// The record as the editor read it, the common base of its own change and another desk's: the
// stored values (to see what another desk changed since) and what the fields would store
// unchanged (to see what this desk changed: a stored text the fields write in another form,
// such as an empty name written as "-", is no change of this desk's).
struct RecordBase {
    QStringList stored;
    QStringList shown;
};

// A three-way merge of this desk's values with those another desk stored meanwhile, field by
// field in the order of the stored columns.
struct RecordMerge {
    QStringList values;   // what to write: each desk's own changes, the base elsewhere
    QList<int> theirs;    // fields another desk changed (whether or not in conflict)
    QList<int> conflicts; // fields both desks changed, to different values
};

// Without a base (the record could not be read when it was shown) every field in which the two
// differ is a conflict.
RecordMerge MergeRecord(const RecordBase& base, const QStringList& own, const QStringList& stored);
