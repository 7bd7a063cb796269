/*
 * Decides when an automatic backup of the database is due and runs it, either on a background job
 * that the timer checks every few minutes or synchronously at the end of a run and before large
 * steps. A background run keeps its watcher in m_job, and the background code writes its result
 * into m_outcome, which is read only after the job has finished. Every outcome goes through
 * Record, which updates the saved backup record and raises the status signals. Copies must be
 * allowed and Start called before the timer-driven and end-of-run backups happen; a restore point
 * needs only the first.
 */
#include "autobackup/AutoBackup.h"

#include "common/core/BackgroundJobs.h"
#include "db/AccessDb.h"

#include <utility>

namespace {

constexpr qint64 kDay = 24 * 60 * 60;
// After a failed attempt, the next one is due this many seconds after it, instead of a day after
// the last good one.
constexpr qint64 kRetryAfter = 60 * 60;
// A last good backup older than this puts the status in alarm.
constexpr qint64 kAlarmAfter = 2 * kDay;
constexpr int kLookEveryMs = 10 * 60 * 1000;

} // namespace

BackupStatus DescribeBackupStatus(const AutoBackupRecord& record, bool enabled, const QDateTime& now) {
    BackupStatus status;
    status.text = "最近一次有效备份: " +
                  (record.lastGood.isValid() ? record.lastGood.toString("yyyy-MM-dd HH:mm") : QString("无"));
    QStringList reasons;
    if (!record.failure.isEmpty())
        reasons.append("上次备份失败：" + record.failure);
    if (!record.lastGood.isValid())
        reasons.append("还没有有效的备份。");
    else if (record.lastGood.secsTo(now) > kAlarmAfter)
        reasons.append("最近一次有效备份已超过两天。");
    // The alarm is set before the switched-off note is added, so a switched-off backup with a
    // recent good copy shows the note without an alarm; one last good three days ago shows both
    // the age line and the note, in alarm.
    status.alarm = !reasons.isEmpty();
    if (!enabled)
        reasons.append("自动备份已关闭（系统参数设置）。");
    status.reason = reasons.join('\n');
    return status;
}

AutoBackup::AutoBackup(QObject* parent, Clock clock) : QObject(parent), m_clock(std::move(clock)) {
    // The timer only runs once Start has started it.
    m_timer.setInterval(kLookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &AutoBackup::Look);
}

AutoBackup::~AutoBackup() {
    WaitUntilIdle();
}

void AutoBackup::AllowCopies(bool allowed) {
    m_copiesAllowed = allowed;
    emit StatusChanged();
}

void AutoBackup::Start() {
    if (!m_copiesAllowed)
        return;
    m_started = true;
    m_timer.start();
    Look();
}

void AutoBackup::Look() {
    BackUpWhenDue();
    emit StatusChanged();
}

void AutoBackup::BackUpWhenDue() {
    const AutoBackupSettings settings = AutoBackupSettings::Load();
    // The settings are read afresh at every look, so a change in the settings file takes effect at
    // the next one.
    if (!m_started || Running() || !Due(settings))
        return;
    m_job = std::make_unique<QFutureWatcher<void>>();
    // A wait takes the outcome when it comes first; the watcher goes with it and reports nothing.
    connect(m_job.get(), &QFutureWatcher<void>::finished, this, [this] {
        // Releasing empties m_job before Record emits its signals, so Status no longer reports a
        // running backup. The watcher is deleted later because it is still delivering this signal.
        m_job.release()->deleteLater();
        Record(m_outcome);
    });
    // The job is built here on the calling thread, from this look's settings, and captured by
    // value. Only m_outcome is written from the background.
    m_job->setFuture(BackgroundJobs::Run([this, job = MakeJob(settings)] { m_outcome = job.Run(); }));
}

void AutoBackup::BackUpAtEnd() {
    WaitUntilIdle();
    const AutoBackupSettings settings = AutoBackupSettings::Load();
    // Unlike the timed look, this does not ask whether a backup is due; any started, enabled run
    // writes one.
    if (!m_started || !settings.enabled)
        return;
    AutoBackupJob job = MakeJob(settings);
    // Nothing saves any more: the copy need not pause for saves.
    job.copyOptions.pause = std::chrono::milliseconds(0);
    Record(job.Run());
}

bool AutoBackup::TakeRestorePoint(const QString& step) {
    // A restore point ignores both the enabled setting and whether Start ran.
    if (!m_copiesAllowed)
        return false;
    WaitUntilIdle();
    AutoBackupJob job = MakeJob(AutoBackupSettings::Load());
    job.step = step;
    const AutoBackupOutcome outcome = job.Run();
    Record(outcome);
    return outcome.AnyGood();
}

void AutoBackup::WaitUntilIdle() {
    if (!Running())
        return;
    QFuture<void> job = m_job->future();
    // Destroying the watcher before waiting means its finished handler never runs, so the outcome
    // is recorded here, once.
    m_job.reset();
    job.waitForFinished();
    Record(m_outcome);
}

BackupStatus AutoBackup::Status() const {
    if (!m_copiesAllowed)
        return {};
    BackupStatus status =
        DescribeBackupStatus(AutoBackupRecord::Load(), AutoBackupSettings::Load().enabled, m_clock());
    if (Running())
        status.reason = ("正在备份...\n" + status.reason).trimmed();
    return status;
}

bool AutoBackup::Due(const AutoBackupSettings& settings) const {
    if (!settings.enabled)
        return false;
    const AutoBackupRecord record = AutoBackupRecord::Load();
    const QDateTime now = m_clock();
    // A recorded failure overrides the daily rule: one at 10:00 is due again at 11:00, whatever
    // the last good backup's age.
    if (!record.failure.isEmpty() && record.lastAttempt.isValid())
        return record.lastAttempt.secsTo(now) >= kRetryAfter;
    return !record.lastGood.isValid() || record.lastGood.secsTo(now) >= kDay;
}

AutoBackupJob AutoBackup::MakeJob(const AutoBackupSettings& settings) const {
    // The clock's time at this moment becomes the time in the file name and in the record.
    AutoBackupJob job(MainDatabasePath(), DatabasePassword(), settings.Folders(), m_clock());
    job.beforeCheck = beforeCheck;
    job.server = CurrentDataSource().server;
    return job;
}

void AutoBackup::Record(const AutoBackupOutcome& outcome) {
    AutoBackupRecord record = AutoBackupRecord::Load();
    record.lastAttempt = outcome.taken;
    record.failure = outcome.Failure();
    if (outcome.AnyGood())
        record.lastGood = outcome.taken;
    record.Save();
    emit StatusChanged();
    // Only the first failure in this object's life is announced; the flag is never cleared.
    if (!record.failure.isEmpty() && !std::exchange(m_failureTold, true))
        emit FirstFailure(record.failure);
}
