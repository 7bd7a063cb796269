#pragma once

#include "maintenance/RestoreTexts.h"

#include <QString>

#include <functional>

class CAccessDb;
class QWidget;

// The "文件(&F)" menu's two commands: the customer database saved to a backup file of the user's
// choosing, and a backup put back in its place. A backup is the database file byte for byte, so it
// opens with the database password like the database itself. On a server, a backup is the
// server's data written into such a file, and a restore replaces the server's data with a file's.
class BackupRestore {
  public:
    // `reload` runs after a completed restore: mirror refresh, list and choices.
    BackupRestore(CAccessDb& db, QWidget* owner, std::function<void()> reload);

    void OnBackup();
    void OnRestore();

    // Runs once the user agreed to a restore, before the data are replaced (a restore point).
    std::function<void()> beforeReplace;

    static const QString kFilter;
    // Where a restore keeps the data it replaced, in the database's folder (one generation); on a
    // server, the server's data written into such a file.
    static const QString kReplacedFileName;

  private:
    void BackUpServer(const QString& target);
    void RestoreServer();
    // Says so and answers false while another desk works on the server's data.
    bool AloneOnServer();
    // Asks before the data are replaced; false after saying why when the backup is no database.
    bool ConfirmReplace(const QString& backup, RestoreTexts::Place place, qint64 currentRecords);
    static QString KeptPath();
    bool AcceptRestoredCopy(const QString& copyPath);
    bool BeforeReplace() const;
    void Inform(const QString& text) const;

    CAccessDb& m_db;
    QWidget* m_owner;
    std::function<void()> m_reload;
    QString m_refusal;
};

// The chosen name with ".gmd" appended unless it already ends in ".gmd" (or in one of the few
// endings the rule also keeps: a point, then g or M, then m or B, then d or B).
QString WithBackupEnding(const QString& path);
