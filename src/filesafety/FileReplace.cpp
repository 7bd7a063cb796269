#include "filesafety/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

// The engine's companion files of a database: a journal or write-ahead log beside a file belongs
// to that file, and the engine would play it into whatever file next opens under that name.
const QStringList kCompanionEndings = {"-journal", "-wal", "-shm"};

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Swaps the finished copy in for the target. The target's companions are first renamed aside,
// next to the copy under the copy's name, so that no instant exists at which the new file has the
// old file's journal beside it; they are deleted once the copy is in place. A kill in between
// leaves them under the copy's temporary name, which the next start clears away.
bool SwapIn(const QString& copyPath, const QString& targetPath) {
    QStringList aside;
    bool allAside = true;
    for (const QString& ending : kCompanionEndings) {
        const QFileInfo companion(targetPath + ending);
        if (!companion.exists() && !companion.isSymLink())
            continue;
        allAside = Rename(companion.filePath(), copyPath + ending);
        if (!allAside)
            break;
        aside.append(ending);
    }
    // rename() swaps the finished file in at once and replaces a link rather than its target.
    const bool swapped = allAside && Rename(copyPath, targetPath);
    for (const QString& ending : aside)
        swapped ? QFile::remove(copyPath + ending) : Rename(copyPath + ending, targetPath + ending);
    return swapped;
}

} // namespace

bool SameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return a == b || (!canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath());
}

QString TemporaryCopyPattern(const QString& targetPath) {
    const QFileInfo target(targetPath);
    return target.absolutePath() + "/." + target.fileName() + ".XXXXXX";
}

bool IsReplaceable(const QString& targetPath) {
    const QFileInfo target(targetPath);
    return !target.exists() || target.isFile();
}

FileCopyResult ReplaceFile(const QString& sourcePath, const QString& targetPath, const FileContentCopy& copy,
                           const CopyCheck& accept) {
    const QFileInfo target(targetPath);
    QTemporaryFile temp(TemporaryCopyPattern(targetPath));
    if (targetPath.isEmpty() || !IsReplaceable(targetPath) || !temp.open() ||
        !temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return FileCopyResult::TargetUncreatable;
    // A FIFO would keep the copy waiting for a writer for ever, a device would never end it.
    QFile source(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly))
        return FileCopyResult::SourceUnreadable;
    if (!copy(source, temp) || ::fsync(temp.handle()) != 0 || (accept && !accept(temp.fileName())))
        return FileCopyResult::CopyFailed;
    if (!SwapIn(temp.fileName(), targetPath))
        return FileCopyResult::CopyFailed;
    temp.setAutoRemove(false);
    SyncFolder(target.absolutePath());
    return FileCopyResult::Copied;
}

bool CopyFileContents(QFile& source, QFile& target) {
    constexpr qint64 kChunk = 1 << 16;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return target.flush();
}
