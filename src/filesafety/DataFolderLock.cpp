#include "filesafety/DataFolderLock.h"

#include "db/core/CustomerTable.h"

#include <QFileInfo>

DataFolderLock::DataFolderLock(const QString& databasePath)
    : m_lock(QFileInfo(databasePath).absolutePath() + "/" + DataFiles::kDataFolderLockFileName) {
    // A program runs for days: only a holder that has gone makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
}

bool DataFolderLock::Acquire() {
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

DataFolderLock::Holder DataFolderLock::Owner() const {
    Holder holder;
    m_lock.getLockInfo(&holder.pid, &holder.computer, &holder.process);
    holder.user = QFileInfo(m_lock.fileName()).owner();
    return holder;
}
