#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// LibreOffice without a window converting a file, as a person opening it would read it. Each
// conversion has a profile of its own, so tests running side by side never share one.
namespace OfficeConvert {

inline QString Program() {
    return QStandardPaths::findExecutable("soffice");
}

// The converted file beside `file` in `outDir` (`format` as --convert-to takes it, e.g. "fods" or
// "csv:Text - txt - csv (StarCalc):44,34,76,1"); empty when the conversion failed.
inline QString Convert(const QString& file, const QString& format, const QString& outDir) {
    QTemporaryDir profile;
    QProcess office;
    office.start(Program(), {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                             "--headless", "--convert-to", format, "--outdir", outDir, file});
    if (!office.waitForFinished(120000) || office.exitCode() != 0)
        return {};
    const QString extension = format.section(':', 0, 0);
    const QString converted = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + "." + extension);
    return QFileInfo::exists(converted) ? converted : QString();
}

} // namespace OfficeConvert

// Skips the test, saying why, where LibreOffice is not installed.
#define SKIP_WITHOUT_OFFICE()                                                                                \
    if (OfficeConvert::Program().isEmpty())                                                                  \
    GTEST_SKIP() << "soffice (Debian libreoffice-calc-nogui) is not installed"
