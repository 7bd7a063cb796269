#pragma once

#include <QLockFile>
#include <QString>

// One writer per data folder: a lock file beside the customer database, naming who holds it (the
// process and the computer in it, the user as its owner), held for as long as the program or a
// writing command of the database tool runs. Two accounts, each with its own single-instance lock,
// or the tool beside the program, meet here. A lock left by a process that has gone on this
// computer is taken over.
class DataFolderLock {
  public:
    struct Holder {
        QString user;
        QString computer;
        QString process;
        qint64 pid = 0;
    };

    explicit DataFolderLock(const QString& databasePath);

    // True when this process holds the lock, also when no lock can be made at all (a folder that
    // is missing or cannot be written: no other program writes a database there either). False
    // when another holds it.
    bool Acquire();
    // Who holds the lock Acquire could not take; fields it cannot tell are empty.
    Holder Owner() const;
    // The lock file.
    QString Path() const { return m_lock.fileName(); }

  private:
    QLockFile m_lock;
};
