/*
 * Chooses and applies the program's look. When the user's configuration folder is usable, the look
 * is a style sheet from the resources with a palette in the same colours; otherwise it comes from
 * a skin plugin loaded at run time. The same test picks the light or grey banner and logo. Release
 * clears the sheet and puts back the palette that Apply saved, and does so only for the first
 * look.
 */
#include "app/Looks.h"

#include "app/LookPalette.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const char* const FirstLookSheet = ":/looks/XPCorona.qss";
const char* const SecondLookSkin = "xp_zbj.skin";

// The colours of the first look's sheet (XPCorona.qss).
const LookColours FirstLookColours{
    QColor(0xfb, 0xf8, 0xf6), QColor(0x3a, 0x2a, 0x30), QColor(0xff, 0xff, 0xff), QColor(0xfc, 0xf5, 0xf3),
    QColor(0xf2, 0xe6, 0xe2), QColor(0xc9, 0x56, 0x6f), QColor(0x8f, 0x7f, 0x83), QColor(0xff, 0xfa, 0xf3)};

using InitSkinLoadFunction = void (*)(unsigned long threadId);
using LoadSkinFunction = int (*)(const char* skinFile);

QString ReadSheet(const QString& resource) {
    QFile file(resource);
    // A resource that cannot be read gives an empty sheet, so the look's palette alone stays in
    // place.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

bool NetworkKeyPresent() {
    const QFileInfo folder(ProgramInfo::UserConfigDir());
    // A folder is opened by listing it and by creating entries in it: read, write and search.
    return folder.isDir() && folder.isReadable() && folder.isWritable() && folder.isExecutable();
}

QString BannerPicture(bool networkKeyPresent) {
    return networkKeyPresent ? ":/images/banner_light.png" : ":/images/banner_grey.png";
}

QString LogoPicture(bool networkKeyPresent) {
    return networkKeyPresent ? ":/images/logo_light.png" : ":/images/logo_grey.png";
}

QString SkinLibraryPath() {
    return ProgramInfo::PluginDir() + "/libSkinLoad.so";
}

Looks::Looks(bool networkKeyPresent, const QString& skinLibraryPath)
    : m_networkKeyPresent(networkKeyPresent), m_skinLibrary(skinLibraryPath) {}

void Looks::Apply() {
    if (m_networkKeyPresent)
        ApplyFirstLook();
    else
        LoadSkinPlugin();
}

void Looks::Release() {
    if (!m_networkKeyPresent)
        return;
    qApp->setStyleSheet(QString());
    // m_desktopPalette is set only by ApplyFirstLook, so a Release without an Apply leaves the
    // palette as it is.
    if (m_desktopPalette)
        QApplication::setPalette(*m_desktopPalette);
}

void Looks::ApplyFirstLook() {
    // The desktop's palette is saved before it is replaced, so that Release can put it back.
    m_desktopPalette = QApplication::palette();
    QApplication::setPalette(LookPalette(FirstLookColours));
    qApp->setStyleSheet(ReadSheet(FirstLookSheet));
}

void Looks::LoadSkinPlugin() {
    if (!m_skinLibrary.load()) {
        // When the library does not load, a message is shown and the desktop's look stays.
        MessageService::Show(nullptr, {"找不到SkinLoad.dll,无法加载外壳！", QString(""), MessageButtons::Ok,
                                       MessageIcon::None});
        return;
    }
    const auto initSkinLoad = reinterpret_cast<InitSkinLoadFunction>(m_skinLibrary.resolve("InitSkinLoad"));
    const auto loadSkin = reinterpret_cast<LoadSkinFunction>(m_skinLibrary.resolve("LoadSkin"));
    // A library that lacks either entry point stays loaded but unused, and no message is shown.
    if (!initSkinLoad || !loadSkin)
        return;
    // The plugin styles the thread it was introduced to, which must be the interface thread.
    initSkinLoad(static_cast<unsigned long>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    loadSkin(SecondLookSkin);
}
