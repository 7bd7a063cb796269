#pragma once

#include <QString>

// Why a file could not be written into a folder, told from the folder as it is after the failure,
// so that a message names the cause instead of guessing one.
enum class WriteProblem { Unknown, FolderMissing, NoPermission, DiskFull };

// `bytesNeeded` is what the file would take: less room than that is a full disk.
WriteProblem FindWriteProblem(const QString& folder, qint64 bytesNeeded);

// The problem as a message gives it ("磁盘已满"); empty when it is unknown.
QString Describe(WriteProblem problem);
