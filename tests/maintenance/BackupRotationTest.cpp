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

// One backup a day at 18:00 for 60 days up to Wednesday 2026-03-04: the last seven days and the
// Sundays of the four weeks before the week of the oldest of them.
TEST(BackupRotation, SixtyDailyBackupsKeepSevenDaysAndFourWeeks) {
    QList<QDateTime> taken;
    for (int day = 0; day < 60; ++day)
        taken.append(At("2026-01-04 18:00").addDays(day));
    ASSERT_EQ(Texts({taken.last()}), QStringList{"2026-03-04 18:00"});

    EXPECT_EQ(Texts(BackupsToKeep(taken)),
              (QStringList{"2026-02-01 18:00", "2026-02-08 18:00", "2026-02-15 18:00", "2026-02-22 18:00",
                           "2026-02-26 18:00", "2026-02-27 18:00", "2026-02-28 18:00", "2026-03-01 18:00",
                           "2026-03-02 18:00", "2026-03-03 18:00", "2026-03-04 18:00"}));
}

// Several backups a day (start, daily, end of run) keep the newest of each day; days without a
// backup do not count, so seven days with one reach back further.
TEST(BackupRotation, KeepsTheNewestOfEachDayAndSkipsDaysWithoutOne) {
    const QList<QDateTime> taken = {At("2026-03-01 09:00"), At("2026-03-01 18:30"), At("2026-03-02 08:00"),
                                    At("2026-03-02 12:00"), At("2026-03-02 19:00")};
    EXPECT_EQ(Texts(BackupsToKeep(taken)), (QStringList{"2026-03-01 18:30", "2026-03-02 19:00"}));

    QList<QDateTime> sparse;
    for (int week = 0; week < 12; ++week)
        sparse.append(At("2026-01-05 10:00").addDays(7 * week)); // Mondays only
    // Seven Mondays as days, then four weeks before the oldest of them.
    EXPECT_EQ(BackupsToKeep(sparse), sparse.mid(1));
}

TEST(BackupRotation, NothingTakenKeepsNothing) {
    EXPECT_TRUE(BackupsToKeep({}).isEmpty());
}

} // namespace
