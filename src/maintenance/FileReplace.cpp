/*
 * Replaces a target file without rewriting it in place: the source is copied into a hidden
 * temporary file beside the target and synced, an optional check may reject it, and it is then
 * renamed over the target and the folder is synced.
 */
#include "maintenance/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Syncing the folder makes the rename itself durable; a folder that cannot be opened is passed
// over silently.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileCopyResult ReplaceFile(const QString& sourcePath, const QString& targetPath, const FileContentCopy& copy,
                           const CopyCheck& accept) {
    const QFileInfo target(targetPath);
    QTemporaryFile temp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (targetPath.isEmpty() || !temp.open() ||
        !temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return FileCopyResult::TargetUncreatable;
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return FileCopyResult::SourceUnreadable;
    // The data reach the disk before the rename, so the target name never names a half-written
    // file; on any failure here the temporary file is deleted when `temp` goes out of scope.
    if (!copy(source, temp) || ::fsync(temp.handle()) != 0 || (accept && !accept(temp.fileName())))
        return FileCopyResult::CopyFailed;
    // rename() swaps the finished file in at once and replaces a link rather than its target.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(targetPath).constData()) != 0)
        return FileCopyResult::CopyFailed;
    // From here the temporary file lives under the target's name and must not be removed.
    temp.setAutoRemove(false);
    SyncFolder(target.absolutePath());
    return FileCopyResult::Copied;
}

bool CopyFileContents(QFile& source, QFile& target) {
    constexpr qint64 kChunk = 1 << 16;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // An empty read before the end counts as a failure, as does a short write.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return target.flush();
}
