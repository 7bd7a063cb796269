#include "autobackup/BackupRotation.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QDateTime At(const QString& text) {
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm");
}

QStringList Texts(const QList<QDateTime>& times) {
    QStringList texts;
    for (const QDateTime& time : times)
        texts.append(time.toString("yyyy-MM-dd HH:mm"));
    return texts;
}

// One backup a day at 18:00 for 60 days up to Wednesday 2026-03-04: the last ten, and the Sundays
// of the four weeks before the week of the oldest of the last seven days.
TEST(BackupRotation, SixtyDailyBackupsKeepTheLastTenAndFourWeeks) {
    QList<QDateTime> taken;
    for (int day = 0; day < 60; ++day)
        taken.append(At("2026-01-04 18:00").addDays(day));
    ASSERT_EQ(Texts({taken.last()}), QStringList{"2026-03-04 18:00"});

    EXPECT_EQ(Texts(BackupsToKeep(taken)),
              (QStringList{"2026-02-01 18:00", "2026-02-08 18:00", "2026-02-15 18:00", "2026-02-22 18:00",
                           "2026-02-23 18:00", "2026-02-24 18:00", "2026-02-25 18:00", "2026-02-26 18:00",
                           "2026-02-27 18:00", "2026-02-28 18:00", "2026-03-01 18:00", "2026-03-02 18:00",
                           "2026-03-03 18:00", "2026-03-04 18:00"}));
}

// Three backups a day (start, daily, end of run) for five days: the ten newest whatever their
// day, and beyond them the newest of each day.
TEST(BackupRotation, KeepsTheTenNewestAndTheNewestOfEachDay) {
    QList<QDateTime> taken;
    for (int day = 0; day < 5; ++day)
        for (const char* time : {"09:00", "13:00", "18:30"})
            taken.append(At(QString("2026-03-01 ") + time).addDays(day));

    EXPECT_EQ(Texts(BackupsToKeep(taken)),
              (QStringList{"2026-03-01 18:30", "2026-03-02 18:30", "2026-03-03 09:00", "2026-03-03 13:00",
                           "2026-03-03 18:30", "2026-03-04 09:00", "2026-03-04 13:00", "2026-03-04 18:30",
                           "2026-03-05 09:00", "2026-03-05 13:00", "2026-03-05 18:30"}));

    QList<QDateTime> sparse;
    for (int week = 0; week < 12; ++week)
        sparse.append(At("2026-01-05 10:00").addDays(7 * week)); // Mondays only
    // Ten Mondays as the newest (seven of them as days), then four weeks before the oldest day.
    EXPECT_EQ(BackupsToKeep(sparse), sparse.mid(1));
}

// A restore point in the morning and the copy at the evening's close fall on one day: keeping
// only the newest of the day would remove the morning's, the copy from before the day's work.
TEST(BackupRotation, TheMorningCopyOutlivesTheEveningClose) {
    QList<QDateTime> taken;
    for (int day = 0; day < 30; ++day)
        taken.append(At("2026-02-01 18:00").addDays(day));
    const QDateTime morning = At("2026-03-03 08:15");
    taken.append(morning);
    taken.append(At("2026-03-03 19:40"));

    const QList<QDateTime> kept = BackupsToKeep(taken);
    EXPECT_TRUE(kept.contains(morning));
    EXPECT_TRUE(kept.contains(At("2026-03-03 19:40")));
}

TEST(BackupRotation, NothingTakenKeepsNothing) {
    EXPECT_TRUE(BackupsToKeep({}).isEmpty());
}

} // namespace
