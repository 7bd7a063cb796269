/*
 * Names, recognises, lists and removes the files of the automatic backups in one folder. A
 * finished backup's name is built from its time and optional step, and TakenAt reads the time
 * back, so only names that parse count as backups. Temporary files start with a dot, so the backup
 * listing never matches them, while RemoveLeftovers removes them. Prune hands the times found to
 * the rotation and deletes the files whose times it drops.
 */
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
    // Hidden and system files are listed too, so the dotted temporary names show up for
    // RemoveLeftovers.
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

QString FileName(const QDateTime& taken, const QString& step) {
    return kPrefix + taken.toString(kStampFormat) + (step.isEmpty() ? QString() : "_" + step) + kEnding;
}

std::optional<QDateTime> TakenAt(const QString& fileName) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kEnding))
        return std::nullopt;
    const QString rest = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kEnding.size());
    const qsizetype stampLength = kStampFormat.size();
    // After the prefix and ending, the rest must be exactly the stamp, or the stamp, an underscore
    // and a non-empty step. A stamp followed by any other character, or by a lone underscore, is
    // refused; text shorter than the stamp fails to parse below.
    if (rest.size() > stampLength && (rest[stampLength] != '_' || rest.size() == stampLength + 1))
        return std::nullopt;
    const QDateTime taken = QDateTime::fromString(rest.left(stampLength), kStampFormat);
    return taken.isValid() ? std::optional(taken) : std::nullopt;
}

QString TemporaryPattern(const QString& folder) {
    // QTemporaryFile replaces the XXXXXX with a unique part.
    return folder + "/." + kPrefix + "XXXXXX";
}

QMap<QString, QDateTime> BackupFiles(const QString& folder) {
    QMap<QString, QDateTime> files;
    for (const QString& name : Named(folder, kPrefix + "*" + kEnding))
        if (const auto time = TakenAt(name))
            files.insert(name, *time);
    return files;
}

QList<QDateTime> Backups(const QString& folder) {
    return BackupFiles(folder).values();
}

void RemoveLeftovers(const QString& folder) {
    // The lock file ".自动备份.lock" has no underscore after the prefix, so this pattern does not
    // match it.
    for (const QString& name : Named(folder, "." + kPrefix + "*"))
        QFile::remove(folder + "/" + name);
}

void Prune(const QString& folder) {
    const QMap<QString, QDateTime> all = BackupFiles(folder);
    const QList<QDateTime> kept = BackupsToKeep(all.values());
    for (auto file = all.cbegin(); file != all.cend(); ++file)
        if (!kept.contains(file.value()))
            QFile::remove(folder + "/" + file.key());
}

} // namespace AutoBackupFiles
