#include "common/core/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramInfo {
namespace {

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

QFileInfo Executable() {
    return QFileInfo(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                  : QFileInfo("/proc/self/exe").symLinkTarget());
}

// The installed folders, relative to the programs' own folder (bin/).
QString InstalledFolder(const char* relative) {
    return QDir::cleanPath(ProgramDir() + "/" + relative);
}

} // namespace

QString Version() {
    return QStringLiteral(LUMESTRA_VERSION);
}

QString ProgramName() {
    return Executable().completeBaseName();
}

QString ProgramDir() {
    if (!ProgramDirOverride().isEmpty())
        return ProgramDirOverride();
    return QDir::toNativeSeparators(Executable().absolutePath());
}

void SetProgramDir(const QString& dir) {
    ProgramDirOverride() = dir;
}

bool Installed() {
    return QFileInfo(InstalledFolder(LUMESTRA_SHARE_FROM_BIN)).isDir();
}

QString PluginDir() {
    return Installed() ? InstalledFolder(LUMESTRA_PLUGINS_FROM_BIN) : ProgramDir();
}

QString ShippedFilesDir() {
    return Installed() ? InstalledFolder(LUMESTRA_SHARE_FROM_BIN) : ProgramDir();
}

QString DataDir() {
    const QString chosen = qEnvironmentVariable(kDataDirVariable);
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(chosen));
    if (!Installed())
        return ProgramDir();
    // The program's AppDataLocation (it has no organisation name), spelt out so that the tool,
    // whose own name differs, answers with the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/lumestra";
}

QString UserConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ConfigDir() {
    // Spelt out for the same reason as the data folder: the tool's own name differs.
    return UserConfigDir() + "/lumestra";
}

} // namespace ProgramInfo
