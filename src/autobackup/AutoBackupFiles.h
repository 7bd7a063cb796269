#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The files of the automatic backups in one folder: "自动备份_<date>_<time>.gmd" for a checked
// backup ("自动备份_<date>_<time>_<step>.gmd" for one taken before a step such as "还原前"), a
// hidden name beginning ".自动备份_" while one is being written.
namespace AutoBackupFiles {

QString FileName(const QDateTime& taken, const QString& step = {});
// When the backup of that file name was taken; nothing for any other name.
std::optional<QDateTime> TakenAt(const QString& fileName);
// A pattern for a temporary file name (QTemporaryFile's form).
QString TemporaryPattern(const QString& folder);

// The times of the checked backups in the folder, by file name.
QMap<QString, QDateTime> BackupFiles(const QString& folder);
QList<QDateTime> Backups(const QString& folder);
// Removes what an interrupted backup left (call only while holding the folder's lock).
void RemoveLeftovers(const QString& folder);
// Removes the backups the rotation does not keep; other files are never touched.
void Prune(const QString& folder);

} // namespace AutoBackupFiles
