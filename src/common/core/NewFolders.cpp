#include "common/core/NewFolders.h"

#include <QDir>
#include <QFileInfo>

bool NewFolders::Make(const QString& path) {
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(path));
         !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink(); folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder))
            return false;
        m_made.append(folder);
    }
    return QFileInfo(path).isDir();
}

// A folder is made after the one above it, so the reverse order meets every folder before its parent.
void NewFolders::RemoveEmpty() {
    for (auto folder = m_made.crbegin(); folder != m_made.crend(); ++folder)
        QDir().rmdir(*folder);
    m_made.clear();
}
