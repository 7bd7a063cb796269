#pragma once

#include <QString>

// Why a file could not be written into a folder, told from the folder as it is after the failure,
// so that a message names the cause instead of guessing one.
enum class WriteProblem { Unknown, FolderMissing, NoPermission, DiskFull };

// `bytesNeeded` is what the file would take: less room than that is a full disk.
WriteProblem FindWriteProblem(const QString& folder, qint64 bytesNeeded);

// Whether the system refuses to write `path` (a file or a folder), or its mode gives no one write
// permission: root is refused nothing by the mode, yet a database marked read-only (chmod 444)
// stays unchanged for root too.
bool IsReadOnly(const QString& path);

// The problem as a message gives it ("磁盘已满"); empty when it is unknown.
QString Describe(WriteProblem problem);
