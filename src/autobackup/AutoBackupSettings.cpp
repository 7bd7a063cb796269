/*
 * Reads and writes the backup settings and the record of the last backup as two groups in one INI
 * file in the program's data folder. Each call opens the file afresh, so a Load sees what the last
 * Save wrote. Folders turns the settings into the list of folders to back up into, the default one
 * standing in for an empty folder.
 */
#include "autobackup/AutoBackupSettings.h"

#include "common/core/ProgramInfo.h"

#include <QDir>
#include <QSettings>

namespace {

// The settings and the state share one INI file, in groups of their own.
QSettings SettingsFile() {
    return QSettings(ProgramInfo::DataDir() + "/autobackup.ini", QSettings::IniFormat);
}

bool Written(QSettings& file) {
    // Sync writes the pending values to disk; the status then tells whether that worked.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace

QString DefaultBackupFolder() {
    return ProgramInfo::DataDir() + "/backups";
}

AutoBackupSettings AutoBackupSettings::Load() {
    QSettings file = SettingsFile();
    file.beginGroup("settings");
    AutoBackupSettings settings;
    // A missing value leaves automatic backups on.
    settings.enabled = file.value("enabled", true).toBool();
    settings.folder = file.value("folder").toString();
    settings.secondFolder = file.value("secondFolder").toString();
    return settings;
}

bool AutoBackupSettings::Save() const {
    QSettings file = SettingsFile();
    file.beginGroup("settings");
    file.setValue("enabled", enabled);
    file.setValue("folder", folder);
    file.setValue("secondFolder", secondFolder);
    file.endGroup();
    return Written(file);
}

QString AutoBackupSettings::FirstFolder() const {
    return folder.isEmpty() ? DefaultBackupFolder() : folder;
}

QStringList AutoBackupSettings::Folders() const {
    QStringList folders{FirstFolder()};
    // Paths are compared after cleaning, so a second folder that names the first again (say with a
    // trailing slash) is dropped and backups go to one folder.
    if (!secondFolder.isEmpty() && QDir::cleanPath(secondFolder) != QDir::cleanPath(folders.first()))
        folders.append(secondFolder);
    return folders;
}

AutoBackupRecord AutoBackupRecord::Load() {
    QSettings file = SettingsFile();
    file.beginGroup("state");
    const auto time = [&file](const char* key) {
        // A missing or unreadable time gives an invalid QDateTime, which the callers take as
        // never.
        return QDateTime::fromString(file.value(key).toString(), Qt::ISODate);
    };
    return {time("lastGood"), time("lastAttempt"), file.value("failure").toString()};
}

bool AutoBackupRecord::Save() const {
    QSettings file = SettingsFile();
    file.beginGroup("state");
    // Readable times, so the file tells a person what happened too.
    file.setValue("lastGood", lastGood.toString(Qt::ISODate));
    file.setValue("lastAttempt", lastAttempt.toString(Qt::ISODate));
    file.setValue("failure", failure);
    file.endGroup();
    return Written(file);
}
