#include "app/Looks.h"

#include "common/MessageService.h"
#include "common/ProgramInfo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const char* const FirstLookSheet = ":/looks/XPCorona.qss";
const char* const SecondLookSkin = "xp_zbj.skin";

using InitSkinLoadFunction = void (*)(unsigned long threadId);
using LoadSkinFunction = int (*)(const char* skinFile);

QString ReadSheet(const QString& resource) {
    QFile file(resource);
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
    if (m_networkKeyPresent)
        qApp->setStyleSheet(QString());
}

void Looks::ApplyFirstLook() {
    qApp->setStyleSheet(ReadSheet(FirstLookSheet));
}

void Looks::LoadSkinPlugin() {
    if (!m_skinLibrary.load()) {
        MessageService::Show(nullptr, {"找不到SkinLoad.dll,无法加载外壳！", QString(""), MessageButtons::Ok,
                                       MessageIcon::None});
        return;
    }
    const auto initSkinLoad = reinterpret_cast<InitSkinLoadFunction>(m_skinLibrary.resolve("InitSkinLoad"));
    const auto loadSkin = reinterpret_cast<LoadSkinFunction>(m_skinLibrary.resolve("LoadSkin"));
    if (!initSkinLoad || !loadSkin)
        return;
    // The plugin styles the thread it was introduced to, which must be the interface thread.
    initSkinLoad(static_cast<unsigned long>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    loadSkin(SecondLookSkin);
}
