/*
 * Chooses which backup times a folder keeps under the rotation rule. The times are sorted newest
 * first; the newest of each recent day is picked, then the newest of each recent ISO week before
 * the week of the oldest picked day. The newest few times whatever their day are added, and the
 * result keeps the order and repeats of the input.
 */
#include "autobackup/BackupRotation.h"

#include <QMap>

#include <algorithm>

namespace {

int WeekKey(const QDate& date) {
    int year = 0;
    const int week = date.weekNumber(&year);
    // Week year times a hundred plus week, so keys rise with time across a year's end; the year is
    // the ISO week's year, not the calendar one.
    return year * 100 + week;
}

// The newest time of each group, for the `count` newest groups whose key is below `below`.
template <typename Key>
QList<QDateTime> NewestPerGroup(const QList<QDateTime>& newestFirst, Key key, int count,
                                qint64 below = std::numeric_limits<qint64>::max()) {
    QList<QDateTime> kept;
    QList<qint64> groups;
    for (const QDateTime& time : newestFirst) {
        const qint64 group = key(time);
        // Times in a group already taken, or at or above the bound, are skipped without counting.
        if (group >= below || groups.contains(group))
            continue;
        // The loop stops only when a new group would be one too many.
        if (groups.size() == count)
            break;
        groups.append(group);
        kept.append(time);
    }
    return kept;
}

} // namespace

QList<QDateTime> BackupsToKeep(const QList<QDateTime>& taken) {
    QList<QDateTime> newestFirst = taken;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    const QList<QDateTime> days = NewestPerGroup(
        newestFirst, [](const QDateTime& t) { return t.date().toJulianDay(); }, kKeptDays);
    const QList<QDateTime> weeks =
        days.isEmpty() ? QList<QDateTime>()
                       : NewestPerGroup(
                             newestFirst, [](const QDateTime& t) { return WeekKey(t.date()); }, kKeptWeeks,
                             WeekKey(days.last().date()));
    // Asking for more than there are gives them all.
    const QList<QDateTime> latest = newestFirst.mid(0, kKeptLatest);
    QList<QDateTime> kept;
    for (const QDateTime& time : taken)
        if (latest.contains(time) || days.contains(time) || weeks.contains(time))
            kept.append(time);
    return kept;
}
