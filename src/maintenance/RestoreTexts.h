#pragma once

#include <QDateTime>
#include <QString>

// What a restore says before and after it replaces the data, so that the user knows which data
// go and where they are kept.
namespace RestoreTexts {

// Where the data a restore replaces live.
enum class Place { File, Server };

// The question before the data are replaced: the backup's date and record count, and the
// current record count (-1 when it could not be read).
QString Question(Place place, const QDateTime& backupTime, qint64 backupRecords, qint64 currentRecords);

// The message after a restore, naming the file that keeps the replaced data (none when empty).
QString Done(const QString& keptPath);

} // namespace RestoreTexts
