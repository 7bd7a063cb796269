/*
 * Answers the executable's base name and folder. A non-empty folder given to SetProgramDir
 * replaces the real folder, and setting an empty one brings the real folder back.
 */
#include "common/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramInfo {
namespace {

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

QFileInfo Executable() {
    // Before any QCoreApplication exists, the target of the /proc/self/exe link gives the
    // executable's path.
    return QFileInfo(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                  : QFileInfo("/proc/self/exe").symLinkTarget());
}

} // namespace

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

} // namespace ProgramInfo
