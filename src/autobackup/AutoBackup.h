#pragma once

#include "autobackup/AutoBackupJob.h"
#include "autobackup/AutoBackupSettings.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// What the main window shows of the automatic backups: the time of the last good one, in alarm
// when it is older than two days or the last attempt failed, with the reason on hover.
struct BackupStatus {
    QString text;
    bool alarm = false;
    QString reason;
    bool operator==(const BackupStatus&) const = default;
};

BackupStatus DescribeBackupStatus(const AutoBackupRecord& record, bool enabled, const QDateTime& now);

// Runs the automatic backups of the customer database while the program runs: at the start when
// the last good one is more than a day old, then once a day (a failed attempt is tried again an
// hour later), and at the end of a normal run. Each backup is written as a background job (see
// BackgroundJobs), so the user works on meanwhile; its outcome is kept in the backup record.
class AutoBackup : public QObject {
    Q_OBJECT
  public:
    using Clock = std::function<QDateTime()>;

    explicit AutoBackup(QObject* parent = nullptr, Clock clock = &QDateTime::currentDateTime);
    // Waits for a backup still being written.
    ~AutoBackup() override;

    // On a login that may not read all of the data no copy of it is written, neither the automatic
    // backups nor the restore points: it would lack what the login may not read. Copies are
    // allowed until this says otherwise; without them there is no status to show either.
    void AllowCopies(bool allowed);
    // After the login: a backup now when one is due, and a look every few minutes from then on.
    void Start();
    // After the start: a backup in the background when one is due and none is being written.
    // Shows the state afresh in any case (settings may have changed, time has passed).
    void Look();
    // At the end of a normal run: waits for a backup being written, then writes one more.
    void BackUpAtEnd();
    // Before a step that changes much (a restore, an import, a merge, a large delete): a backup
    // now, checked and named for the step ("还原前"), whether or not one is due. False when none
    // could be written, or copies are not allowed.
    bool TakeRestorePoint(const QString& step);
    // Blocks until no backup is being written (its outcome is recorded).
    void WaitUntilIdle();
    bool Running() const { return m_job != nullptr; }

    BackupStatus Status() const;

    // A seam for tests: runs on the finished copy before it is checked.
    std::function<void(const QString& copyPath)> beforeCheck;

  signals:
    void StatusChanged();
    // The first failed backup of the run, with its reason; later ones show in the status alone.
    void FirstFailure(const QString& reason);

  private:
    void BackUpWhenDue();
    bool Due(const AutoBackupSettings& settings) const;
    AutoBackupJob MakeJob(const AutoBackupSettings& settings) const;
    void Record(const AutoBackupOutcome& outcome);

    Clock m_clock;
    QTimer m_timer;
    bool m_started = false;
    bool m_copiesAllowed = true;
    std::unique_ptr<QFutureWatcher<void>> m_job;
    AutoBackupOutcome m_outcome;
    bool m_failureTold = false;
};
