/*
 * Tests the automatic backups against a database of 300 records, on a clock that reads the
 * fixture's now field, which each test moves. BackUpAt sets the time, calls Start the first time
 * and Look after that, then waits until the run is idle, so every assertion sees finished files.
 * Restore points and BackUpAtEnd are checked straight after they return, with no wait. Failing
 * second folders and a killed process are driven through AutoBackupJob directly, and
 * DescribeBackupStatus is checked as a plain function of a record, the on/off switch and a time.
 */
#include "autobackup/AutoBackup.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/SqlConnection.h"
#include "autobackup/AutoBackupFiles.h"
#include "maintenance/BackupStatusLine.h"
#include "support/MessageRecorder.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Seconds are always zero, which is why every expected file name ends in -00. Text in any other
// form gives an invalid time.
QDateTime At(const QString& text) {
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm");
}

// Hidden files are listed too, so a leftover temporary file or lock, whose names start with a dot,
// shows up. Names sort by time because their dates are written year first.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The automatic backups of a real database of 300 records, on a clock the test moves.
class AutoBackupTest : public ::testing::Test {
  protected:
    AutoBackupTest() {
        // hex of 300 random bytes gives each row 600 characters, about 180 KB in all. That is far
        // beyond the 20480 bytes the damage case reaches, and it gives the slow copy many steps.
        db.Exec(db.DbPath(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                             "INSERT INTO 列表 (备注) SELECT hex(randomblob(300)) FROM n");
    }
    void UseSettings(bool enabled, const QString& folder, const QString& second = {}) {
        // An empty first folder means the default folder, as the missing-second-folder test shows
        // by finding its backup there.
        ASSERT_TRUE((AutoBackupSettings{enabled, folder, second}.Save()));
    }
    // Runs the backup due at `now` to its end.
    void BackUpAt(const QDateTime& time) {
        now = time;
        if (!started) {
            backups.Start();
            started = true;
        } else {
            backups.Look();
        }
        backups.WaitUntilIdle();
    }
    QStringList BackupNames(const QString& folder) const {
        QStringList names;
        for (const QDateTime& taken : AutoBackupFiles::Backups(folder))
            names.append(AutoBackupFiles::FileName(taken));
        return names;
    }

    TestDatabase db;
    QDateTime now = At("2026-01-04 18:00");
    // The clock returns now at each call, so assigning now moves the time the backups see.
    AutoBackup backups{nullptr, [this] { return now; }};
    bool started = false;
};

// Before any backup the line alarms and shows 无. After one run, the copy holds all 300 records and
// passes the program database check. Neither the copy nor its folder grants any permission to
// group or others. The line then shows the backup's time, with no alarm and no tooltip.
TEST_F(AutoBackupTest, TheFirstStartBacksUpIntoTheDefaultFolderAndTheLineShowsIt) {
    CBackupStatusLine line(backups);
    EXPECT_TRUE(line.Alarm());
    EXPECT_EQ(line.text(), "最近一次有效备份: 无");

    BackUpAt(now);

    const QString backup = DefaultBackupFolder() + "/自动备份_2026-01-04_18-00-00.gmd";
    EXPECT_EQ(Entries(DefaultBackupFolder()), QStringList{"自动备份_2026-01-04_18-00-00.gmd"});
    EXPECT_EQ(DatabaseCheck::RecordCount(backup, DatabasePassword()), 300);
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(backup, DatabasePassword()));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(backup) & others);
    EXPECT_FALSE(QFile::permissions(DefaultBackupFolder()) & others);
    EXPECT_EQ(line.text(), "最近一次有效备份: 2026-01-04 18:00");
    EXPECT_FALSE(line.Alarm());
    EXPECT_TRUE(line.toolTip().isEmpty());
}

// One look a day for 60 simulated days, each taking the backup of that day.
TEST_F(AutoBackupTest, SixtyDaysLeaveTheLastTenAndFourWeeklyBackups) {
    for (int day = 0; day < 60; ++day)
        BackUpAt(At("2026-01-04 18:00").addDays(day));

    // Day 59 is 4 March, so the last ten run from 23 February. The four weekly ones, seven days
    // apart, fall before that window, and all of January is gone: fourteen files.
    QStringList expected = {"自动备份_2026-02-01_18-00-00.gmd", "自动备份_2026-02-08_18-00-00.gmd",
                            "自动备份_2026-02-15_18-00-00.gmd", "自动备份_2026-02-22_18-00-00.gmd"};
    // Counting down appends the oldest first, matching the name order of Entries.
    for (int day = 9; day >= 0; --day)
        expected.append(AutoBackupFiles::FileName(At("2026-03-04 18:00").addDays(-day)));
    EXPECT_EQ(Entries(DefaultBackupFolder()), expected);
}

// Before a large step a backup is taken whether or not one is due, checked, and named for the
// step; the rotation counts it like any other, so the evening's backup at the end of the run
// does not remove it.
TEST_F(AutoBackupTest, ARestorePointIsTakenBeforeAStepAndOutlivesTheEveningClose) {
    for (int day = 0; day < 20; ++day)
        BackUpAt(At("2026-01-04 18:00").addDays(day));
    now = At("2026-01-24 09:10");
    // It is checked straight after the call, so the point is written and checked before
    // TakeRestorePoint returns. TakenAt reads the time and ignores the step's suffix.
    ASSERT_TRUE(backups.TakeRestorePoint("还原前"));
    const QString point = DefaultBackupFolder() + "/自动备份_2026-01-24_09-10-00_还原前.gmd";
    EXPECT_EQ(DatabaseCheck::RecordCount(point, DatabasePassword()), 300);
    EXPECT_EQ(AutoBackupFiles::TakenAt("自动备份_2026-01-24_09-10-00_还原前.gmd"), At("2026-01-24 09:10"));

    now = At("2026-01-24 19:30");
    backups.BackUpAtEnd();

    // The daily backups end on 23 January, so the ten newest are 16 to 23 January, the restore
    // point and the evening backup.
    const QStringList names = Entries(DefaultBackupFolder());
    EXPECT_TRUE(names.contains("自动备份_2026-01-24_09-10-00_还原前.gmd")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("自动备份_2026-01-24_19-30-00.gmd"));
    // The last ten, and the newest of the two weeks before the last seven days.
    EXPECT_EQ(names.size(), 12) << names.join(' ').toStdString();
}

// The red line is easily missed: the first failure of a run is also said in a message, once.
TEST_F(AutoBackupTest, AFailedBackupIsToldOncePerRun) {
    QTemporaryDir stick;
    // The temporary directory exists, but the U盘 folder inside it is never made, so every attempt
    // fails for a missing folder.
    UseSettings(true, stick.filePath("U盘"));
    MessageRecorder messages;
    CBackupStatusLine line(backups);

    // The restore point returns false. Its failure is the first of the run and brings the one
    // message, with the reason and the path.
    EXPECT_FALSE(backups.TakeRestorePoint("删除前"));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("自动备份失败。"));
    EXPECT_TRUE(messages.messages[0].text.contains("备份文件夹不存在：" + stick.filePath("U盘")));
    EXPECT_TRUE(line.Alarm());

    // The scheduled backup and a second restore point fail too, but the message count stays at
    // one.
    BackUpAt(At("2026-01-04 20:00"));
    EXPECT_FALSE(backups.TakeRestorePoint("合并前"));
    EXPECT_EQ(messages.messages.size(), 1);
}

// Within a day of the last good backup nothing is due; the end of a run always backs up.
TEST_F(AutoBackupTest, ADayBetweenBackupsAndOneMoreAtTheEndOfARun) {
    BackUpAt(At("2026-01-04 18:00"));
    // 17:59 is one minute short of a day after the last good backup, so nothing is written.
    BackUpAt(At("2026-01-05 17:59"));
    EXPECT_EQ(BackupNames(DefaultBackupFolder()), QStringList{"自动备份_2026-01-04_18-00-00.gmd"});

    now = At("2026-01-05 18:30");
    backups.BackUpAtEnd();

    EXPECT_EQ(BackupNames(DefaultBackupFolder()),
              (QStringList{"自动备份_2026-01-04_18-00-00.gmd", "自动备份_2026-01-05_18-30-00.gmd"}));
}

TEST_F(AutoBackupTest, SwitchedOffNothingIsWrittenAndTheLineTurnsRedAfterTwoDays) {
    BackUpAt(At("2026-01-04 18:00"));
    UseSettings(false, {});
    CBackupStatusLine line(backups);

    // 17:00 on 6 January is 47 hours after the last backup, so there is no alarm yet. At 18:01, 48
    // hours and a minute, the line turns red. Neither the scheduled look nor BackUpAtEnd writes a
    // file while backups are switched off.
    BackUpAt(At("2026-01-06 17:00"));
    EXPECT_FALSE(line.Alarm());
    BackUpAt(At("2026-01-06 18:01"));
    backups.BackUpAtEnd();

    EXPECT_EQ(BackupNames(DefaultBackupFolder()), QStringList{"自动备份_2026-01-04_18-00-00.gmd"});
    EXPECT_TRUE(line.Alarm());
    EXPECT_EQ(line.text(), "最近一次有效备份: 2026-01-04 18:00");
    EXPECT_TRUE(line.styleSheet().contains("color"));
    EXPECT_TRUE(line.toolTip().contains("最近一次有效备份已超过两天"));
    EXPECT_TRUE(line.toolTip().contains("自动备份已关闭"));
}

// A stick that is not plugged in: the first folder still gets its backup, the line turns red with
// the reason, and an hour later the backup is tried again.
TEST_F(AutoBackupTest, AMissingSecondFolderTurnsTheLineRedAndIsTriedAgainAnHourLater) {
    QTemporaryDir stick;
    const QString missing = stick.filePath("U盘");
    UseSettings(true, {}, missing);
    CBackupStatusLine line(backups);

    BackUpAt(At("2026-01-04 18:00"));

    EXPECT_EQ(BackupNames(DefaultBackupFolder()), QStringList{"自动备份_2026-01-04_18-00-00.gmd"});
    // The failed backup does not create the missing folder itself.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(line.Alarm());
    EXPECT_EQ(line.text(), "最近一次有效备份: 2026-01-04 18:00");
    EXPECT_TRUE(line.toolTip().contains("备份文件夹不存在：" + missing)) << line.toolTip().toStdString();

    ASSERT_TRUE(QDir().mkpath(missing));
    // 18:59 is under an hour after the failed try, so the new folder stays empty. At 19:00 the
    // retry writes a backup named for that time, and the alarm clears.
    BackUpAt(At("2026-01-04 18:59"));
    EXPECT_TRUE(BackupNames(missing).isEmpty());
    BackUpAt(At("2026-01-04 19:00"));
    EXPECT_EQ(BackupNames(missing), QStringList{"自动备份_2026-01-04_19-00-00.gmd"});
    EXPECT_FALSE(line.Alarm());
}

// What a backup that fails its check leaves: nothing, and the reason.
struct Damage {
    const char* name;
    // apply is installed as beforeCheck, so it changes the copy after it is written and before it
    // is checked.
    std::function<void(const QString& copy)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedCopy : public AutoBackupTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCopy, IsFoundRemovedAndReported) {
    backups.beforeCheck = GetParam().apply;
    CBackupStatusLine line(backups);

    BackUpAt(now);

    // Entries lists hidden files as well, so the empty list means neither the damaged copy nor any
    // temporary file stayed.
    EXPECT_EQ(Entries(DefaultBackupFolder()), QStringList{});
    EXPECT_TRUE(line.Alarm());
    EXPECT_EQ(line.text(), "最近一次有效备份: 无");
    EXPECT_TRUE(line.toolTip().contains("备份检查未通过，已删除：" + DefaultBackupFolder()))
        << line.toolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Check, DamagedCopy,
                         ::testing::Values(Damage{"DamagedPages",
                                                  [](const QString& copy) {
                                                      QFile file(copy);
                                                      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                                      // Writing 2 × 4096 bytes at offset 3 × 4096
                                                      // overwrites the fourth and fifth 4096-byte blocks
                                                      // of the copy.
                                                      ASSERT_TRUE(file.seek(3 * 4096));
                                                      file.write(QByteArray(2 * 4096, '\x5a'));
                                                  }},
                                           Damage{"ARecordMissing",
                                                  [](const QString& copy) {
                                                      SqlConnection connection;
                                                      ASSERT_TRUE(connection.Open(copy, DatabasePassword()));
                                                      // The copy stays a readable database with 299
                                                      // records, so catching it takes a check of its
                                                      // contents, not only of its structure.
                                                      ASSERT_TRUE(connection.Execute(
                                                          "DELETE FROM 列表 WHERE 编号 = ?", {"7"}));
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second folder that cannot take the backup: skipped with its reason, nothing of the backup
// left in it, the first folder's backup made all the same.
struct BadFolder {
    const char* name;
    QString reason;
    // Makes the folder bad; false when this machine cannot (small file systems need root).
    std::function<bool(SmallFileSystem& disk, std::unique_ptr<QLockFile>& lock)> spoil;
};

void PrintTo(const BadFolder& folder, std::ostream* os) {
    *os << folder.name;
}

class BadSecondFolder : public AutoBackupTest, public ::testing::WithParamInterface<BadFolder> {};

TEST_P(BadSecondFolder, IsSkippedAndLeftWithoutAPartialFile) {
    SmallFileSystem disk(256);
    std::unique_ptr<QLockFile> lock;
    // An empty path means the file system could not be mounted. In that case, or if spoil fails,
    // the case is skipped rather than failed.
    if (disk.Path().isEmpty() || !GetParam().spoil(disk, lock))
        GTEST_SKIP() << "a small file system can only be mounted as root";
    // The contents before the run must match those after it, so no partial copy, temporary file or
    // lock may stay.
    const QStringList before = Entries(disk.Path());
    UseSettings(true, {}, disk.Path());

    const AutoBackupOutcome outcome =
        AutoBackupJob(MainDatabasePath(), DatabasePassword(), AutoBackupSettings::Load().Folders(), now)
            .Run();

    ASSERT_EQ(outcome.folders.size(), 2);
    EXPECT_TRUE(outcome.folders[0].Good());
    EXPECT_TRUE(outcome.AnyGood());
    // The failure is the reason with the failing folder's path appended.
    EXPECT_EQ(outcome.Failure(), GetParam().reason + disk.Path());
    EXPECT_EQ(Entries(disk.Path()), before);
    EXPECT_EQ(BackupNames(DefaultBackupFolder()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BadSecondFolder,
    ::testing::Values(BadFolder{"ReadOnly", "备份文件夹不能写入：",
                                [](SmallFileSystem& disk, auto&) { return disk.MakeReadOnly(); }},
                      BadFolder{"Full", "备份文件夹所在的磁盘已满：",
                                [](SmallFileSystem& disk, auto&) { return disk.FillUp(16 * 1024); }},
                      // Not even the folder's lock can be written.
                      BadFolder{"FullToTheLastByte", "备份文件夹所在的磁盘已满：",
                                [](SmallFileSystem& disk, auto&) { return disk.FillUp(0); }},
                      BadFolder{"LockedByAnotherCopy", "另一个程序正在向此文件夹备份：",
                                [](SmallFileSystem& disk, std::unique_ptr<QLockFile>& lock) {
                                    // The test takes the folder's lock itself. tryLock(0) answers
                                    // at once, and the unique_ptr owned by the test body keeps the
                                    // lock held during the run.
                                    lock = std::make_unique<QLockFile>(disk.Path() + "/.自动备份.lock");
                                    return lock->tryLock(0);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A process killed while it writes a backup leaves its temporary file and its lock behind; the next
// backup into that folder removes the file, takes over the dead copy's lock and writes its own.
TEST_F(AutoBackupTest, WhatAKilledBackupLeftIsRemovedByTheNextOne) {
    // One page per step with a 200 ms pause makes the copy of this many-page database last long
    // enough to be killed midway.
    AutoBackupJob slow(MainDatabasePath(), DatabasePassword(), {DefaultBackupFolder()}, now);
    slow.copyOptions = {.pagesPerStep = 1, .pause = std::chrono::milliseconds(200)};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child runs the job and leaves through _exit, which skips destructors and atexit
    // handlers, so its copy of the test objects does no cleanup.
    if (child == 0) {
        slow.Run();
        ::_exit(0);
    }
    const auto written = [] {
        return !QDir(DefaultBackupFolder()).entryList({".自动备份_*"}, QDir::Files | QDir::Hidden).isEmpty();
    };
    // The loop polls for the hidden temporary file for at most 200 × 50 ms, 10 s. SIGKILL then
    // stops the child with no chance to clean up, and waitpid reaps it.
    for (int i = 0; i < 200 && !written(); ++i)
        QThread::msleep(50);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(written());
    ASSERT_TRUE(AutoBackupFiles::Backups(DefaultBackupFolder()).isEmpty());

    BackUpAt(now.addSecs(60));

    // Only the new backup is left, so the stale temporary file and lock were removed. The record
    // holds no failure, so the dead copy's lock was not taken for a live one.
    EXPECT_EQ(Entries(DefaultBackupFolder()), QStringList{"自动备份_2026-01-04_18-01-00.gmd"});
    EXPECT_TRUE(AutoBackupRecord::Load().failure.isEmpty());
}

struct StatusCase {
    const char* name;
    int hoursSinceGood; // negative: no good backup yet
    QString failure;
    bool enabled;
    bool alarm;
    QString reason;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusDescription : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusDescription, AlarmsOnAnOldOrFailedBackup) {
    const StatusCase& c = GetParam();
    const QDateTime now = At("2026-03-04 12:00");
    AutoBackupRecord record;
    // Without a good backup lastGood stays a default QDateTime, which the expected text shows as
    // 无.
    if (c.hoursSinceGood >= 0)
        record.lastGood = now.addSecs(-3600LL * c.hoursSinceGood);
    // The last attempt is a minute old in every case, so only lastGood, the failure and the switch
    // decide the outcome.
    record.lastAttempt = now.addSecs(-60);
    record.failure = c.failure;

    const BackupStatus status = DescribeBackupStatus(record, c.enabled, now);

    EXPECT_EQ(status.alarm, c.alarm);
    EXPECT_EQ(status.reason, c.reason);
    EXPECT_EQ(status.text,
              "最近一次有效备份: " +
                  (c.hoursSinceGood >= 0 ? record.lastGood.toString("yyyy-MM-dd HH:mm") : QString("无")));
}

// 48 hours gives no alarm and 49 does, so the limit lies between them. A failure is reported after
// 上次备份失败：. Switched off with a fresh backup, the line gives a reason without an alarm.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusDescription,
    ::testing::Values(StatusCase{"Fresh", 1, {}, true, false, {}},
                      StatusCase{"TwoDaysOld", 48, {}, true, false, {}},
                      StatusCase{"OlderThanTwoDays", 49, {}, true, true, "最近一次有效备份已超过两天。"},
                      StatusCase{"None", -1, {}, true, true, "还没有有效的备份。"},
                      StatusCase{"LastAttemptFailed", 1, "备份文件夹不存在：/media/u", true, true,
                                 "上次备份失败：备份文件夹不存在：/media/u"},
                      StatusCase{
                          "SwitchedOffAndFresh", 1, {}, false, false, "自动备份已关闭（系统参数设置）。"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
