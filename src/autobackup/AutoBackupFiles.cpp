#include "autobackup/AutoBackupFiles.h"

#include "autobackup/BackupRotation.h"

#include <QDir>
#include <QFile>

namespace AutoBackupFiles {
namespace {

const QString kPrefix = "自动备份_";
const QString kEnding = ".gmd";
const QString kStampFormat = "yyyy-MM-dd_HH-mm-ss";

QStringList Named(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

QString FileName(const QDateTime& taken) {
    return kPrefix + taken.toString(kStampFormat) + kEnding;
}

std::optional<QDateTime> TakenAt(const QString& fileName) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kEnding))
        return std::nullopt;
    const QString stamp = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kEnding.size());
    const QDateTime taken = QDateTime::fromString(stamp, kStampFormat);
    return taken.isValid() ? std::optional(taken) : std::nullopt;
}

QString TemporaryPattern(const QString& folder) {
    return folder + "/." + kPrefix + "XXXXXX";
}

QList<QDateTime> Backups(const QString& folder) {
    QList<QDateTime> taken;
    for (const QString& name : Named(folder, kPrefix + "*" + kEnding))
        if (const auto time = TakenAt(name))
            taken.append(*time);
    return taken;
}

void RemoveLeftovers(const QString& folder) {
    for (const QString& name : Named(folder, "." + kPrefix + "*"))
        QFile::remove(folder + "/" + name);
}

void Prune(const QString& folder) {
    const QList<QDateTime> all = Backups(folder);
    const QList<QDateTime> kept = BackupsToKeep(all);
    for (const QDateTime& taken : all)
        if (!kept.contains(taken))
            QFile::remove(folder + "/" + FileName(taken));
}

} // namespace AutoBackupFiles
