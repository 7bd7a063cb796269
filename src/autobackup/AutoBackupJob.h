#pragma once

#include "db/file/OnlineBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// How one folder's backup ended: the file written, or why there is none.
struct FolderBackup {
    QString folder;
    QString file;
    QString failure;
    bool Good() const { return failure.isEmpty(); }
};

struct AutoBackupOutcome {
    QDateTime taken;
    QList<FolderBackup> folders;

    bool AnyGood() const;
    // Every folder's reason, one line each; empty when all went well.
    QString Failure() const;
};

// One automatic backup of the customer database into each folder, run away from the user
// interface thread. Per folder: the folder's lock is taken (two copies of the program never write
// into one folder at once), what an interrupted backup left is removed, the database is copied
// into a temporary file, the copy is checked (it opens with the password, passes the engine's quick
// check and holds as many records as the database did when it was copied) and only then renamed
// to its dated name; the folder is then rotated. A folder that is missing, read-only or full is
// skipped with its reason and keeps no partial file. Only the default folder is made when missing:
// another folder missing means a stick not plugged in or a share not mounted.
class AutoBackupJob {
  public:
    AutoBackupJob(QString databasePath, QString password, QStringList folders, QDateTime taken);

    AutoBackupOutcome Run() const;

    // How the database is copied (steps and pauses that let saves in).
    OnlineBackup::Options copyOptions;
    // When set, the connection text of the server whose data is backed up (written into the
    // file) instead of the database file.
    QString server;
    // The step the backup is taken before ("还原前"), named in its file; empty for a daily one.
    QString step;
    // Looks at (or damages) the copy before it is checked: a seam for tests of the check.
    std::function<void(const QString& copyPath)> beforeCheck;

  private:
    FolderBackup BackUpInto(const QString& folder) const;
    QString WriteCheckedCopy(const QString& folder, const QString& target) const;
    OnlineBackup::Result Copy(const QString& copyPath) const;
    QString WriteFailure(const QString& folder) const;

    QString m_databasePath;
    QString m_password;
    QStringList m_folders;
    QDateTime m_taken;
};
