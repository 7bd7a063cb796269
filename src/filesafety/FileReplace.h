#pragma once

#include <QString>

#include <functional>

class QFile;

// How a whole-file copy ended.
enum class FileCopyResult { Copied, SourceUnreadable, TargetUncreatable, CopyFailed };

// Copies every byte of an open source into an open target; false when a read or write fell short.
using FileContentCopy = std::function<bool(QFile& source, QFile& target)>;

// Copies the source file over targetPath without ever rewriting the target in place: `copy`
// writes into a private (0600) temporary file in the target's folder, which is renamed over the
// target only after every byte is on the disk. A journal or write-ahead log left beside the target
// goes with the old file, never to the new one. On any failure the target stays as it was and the
// temporary file is removed. A symbolic link at targetPath is replaced, not followed. Only a
// regular file is read (SourceUnreadable otherwise) or replaced (IsReplaceable). When given,
// `accept` looks at the finished temporary file first; its false leaves the target as it was and
// ends in CopyFailed.
using CopyCheck = std::function<bool(const QString& copyPath)>;
FileCopyResult ReplaceFile(const QString& sourcePath, const QString& targetPath, const FileContentCopy& copy,
                           const CopyCheck& accept = {});

// Whether a copy may take the place of what is at targetPath: nothing, or a regular file (also
// behind a link); never a folder, a FIFO or a device.
bool IsReplaceable(const QString& targetPath);

// The name pattern (QTemporaryFile's form) of the temporary copies made for targetPath.
QString TemporaryCopyPattern(const QString& targetPath);

// Whether two paths name the same file (also through links or another spelling of the folder).
bool SameFile(const QString& a, const QString& b);

// Makes a finished rename survive a power cut: the folder's entry is written out too.
void SyncFolder(const QString& folder);

// The copy for programs without windows: the whole file in chunks, each write checked.
bool CopyFileContents(QFile& source, QFile& target);
