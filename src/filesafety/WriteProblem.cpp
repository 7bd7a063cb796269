/*
 * Tells why a write into a folder failed by checking, in order, that the folder exists, that it is
 * writable and that its disk has room. It returns Unknown when all three checks pass. IsReadOnly
 * and Describe turn a path or a problem into an answer or a message.
 */
#include "filesafety/WriteProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

WriteProblem FindWriteProblem(const QString& folder, qint64 bytesNeeded) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return WriteProblem::FolderMissing;
    // Asks the system itself, so a folder on a read-only disk counts as one without permission.
    if (!info.isWritable())
        return WriteProblem::NoPermission;
    const QStorageInfo disk(folder);
    // With 0 bytes needed, only a disk with no byte free counts as full; the room check is skipped
    // when the disk cannot be read.
    if (disk.isValid() && disk.bytesAvailable() < qMax<qint64>(bytesNeeded, 1))
        return WriteProblem::DiskFull;
    return WriteProblem::Unknown;
}

bool IsReadOnly(const QString& path) {
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Either test is enough: access() gives the system's refusal, and the mode catches a file
    // nobody may write.
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0 ||
           !(QFileInfo(path).permissions() & anyWrite);
}

QString Describe(WriteProblem problem) {
    switch (problem) {
    case WriteProblem::FolderMissing:
        return "文件夹不存在";
    case WriteProblem::NoPermission:
        return "没有写入权限";
    case WriteProblem::DiskFull:
        return "磁盘已满";
    case WriteProblem::Unknown:
        break;
    }
    return {};
}
