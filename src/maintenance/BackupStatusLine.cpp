/*
 * A status-bar label that follows AutoBackup: each StatusChanged re-reads the status, showing its
 * text, its reason as the tool tip, and red while it raises an alarm. The first failure of a run
 * is also reported in a message box.
 */
#include "maintenance/BackupStatusLine.h"

#include "autobackup/AutoBackup.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"

CBackupStatusLine::CBackupStatusLine(const AutoBackup& backups, QWidget* parent)
    : QLabel(parent), m_backups(backups) {
    setObjectName("m_backupStatus");
    setContentsMargins(6, 0, 6, 0);
    connect(&backups, &AutoBackup::StatusChanged, this, &CBackupStatusLine::ShowStatus);
    // A red line is easily missed: the first failure of a run is said once in a message.
    connect(&backups, &AutoBackup::FirstFailure, this, [this](const QString& reason) {
        MessageService::Inform(window(), MessageService::WithReason("自动备份失败。", reason),
                               ProgramInfo::ProgramName());
    });
    // Shows the current status at once, before any signal arrives.
    ShowStatus();
}

void CBackupStatusLine::ShowStatus() {
    const BackupStatus status = m_backups.Status();
    // Kept so that Alarm() answers without asking AutoBackup again.
    m_alarm = status.alarm;
    setText(status.text);
    setToolTip(status.reason);
    setStyleSheet(m_alarm ? "color: #d00000;" : QString());
}
