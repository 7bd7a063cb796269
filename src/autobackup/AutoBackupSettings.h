#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// `backups/` in the data folder, which also holds the backup settings file.
QString DefaultBackupFolder();

// How the automatic backups are set up on this computer. Kept in a small settings file beside the
// database folder rather than in the database, so that restoring an older database never changes
// where the backups go or switches them off, and the settings can be read when the database
// cannot.
struct AutoBackupSettings {
    bool enabled = true;
    // Empty: the default folder.
    QString folder;
    // Empty: none. A USB stick or a network share.
    QString secondFolder;

    static AutoBackupSettings Load();
    bool Save() const;

    // The folder backups go to first (and the restore's file dialog opens in).
    QString FirstFolder() const;
    // Every folder to back up into, the first one first.
    QStringList Folders() const;
};

// What the last automatic backup left: when the newest checked backup was taken, when the last
// attempt ran and why it failed (empty when it did not).
struct AutoBackupRecord {
    QDateTime lastGood;
    QDateTime lastAttempt;
    QString failure;

    static AutoBackupRecord Load();
    bool Save() const;
};
