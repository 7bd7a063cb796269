#pragma once

#include <QLabel>

class AutoBackup;

// One line with the time of the last good automatic backup, red when it needs attention, the
// reason in its tool tip.
class CBackupStatusLine final : public QLabel {
    Q_OBJECT
  public:
    CBackupStatusLine(const AutoBackup& backups, QWidget* parent = nullptr);

    bool Alarm() const { return m_alarm; }

  private:
    void ShowStatus();

    const AutoBackup& m_backups;
    bool m_alarm = false;
};
