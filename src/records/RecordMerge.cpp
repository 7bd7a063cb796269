/*
 * Merges this desk's values with stored values field by field against a common base, taking the
 * other desk's value where only it changed.
 */
#include "records/RecordMerge.h"

RecordMerge MergeRecord(const RecordBase& base, const QStringList& own, const QStringList& stored) {
    // The base counts only when both its lists match this desk's field count; otherwise every
    // difference is a conflict.
    const bool known = base.stored.size() == own.size() && base.shown.size() == own.size();
    RecordMerge merge;
    merge.values = own;
    for (int i = 0; i < own.size(); ++i) {
        const QString& theirs = stored.value(i);
        if (!known) {
            if (own[i] != theirs) {
                merge.theirs.append(i);
                merge.conflicts.append(i);
            }
            continue;
        }
        if (theirs == base.stored[i])
            continue;
        merge.theirs.append(i);
        // For example, with base "A", own "A" and theirs "B", "B" is taken. With own "C" instead,
        // it is a conflict, unless theirs is also "C".
        if (own[i] == base.shown[i])
            merge.values[i] = theirs;
        else if (own[i] != theirs)
            merge.conflicts.append(i);
    }
    return merge;
}
