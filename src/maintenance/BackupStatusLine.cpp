#include "maintenance/BackupStatusLine.h"

#include "autobackup/AutoBackup.h"

CBackupStatusLine::CBackupStatusLine(const AutoBackup& backups, QWidget* parent)
    : QLabel(parent), m_backups(backups) {
    setObjectName("m_backupStatus");
    setContentsMargins(6, 0, 6, 0);
    connect(&backups, &AutoBackup::StatusChanged, this, &CBackupStatusLine::ShowStatus);
    ShowStatus();
}

void CBackupStatusLine::ShowStatus() {
    const BackupStatus status = m_backups.Status();
    m_alarm = status.alarm;
    setText(status.text);
    setToolTip(status.reason);
    setStyleSheet(m_alarm ? "color: #d00000;" : QString());
}
