#pragma once

#include <QLibrary>
#include <QPalette>
#include <QString>

#include <optional>

// Whether the user's own configuration folder exists and can be opened for reading and
// writing. This one test picks the look at start-up and the matching pictures of the main
// window and the About box.
bool NetworkKeyPresent();

// Resource names of the title banner and the logo that match the look chosen by the test.
QString BannerPicture(bool networkKeyPresent);
QString LogoPicture(bool networkKeyPresent);

// Where the second look's plugin is expected: libSkinLoad.so in the plugin folder (the program
// folder in the build tree).
QString SkinLibraryPath();

// The program's look for one run. With the key present the first look (the program's own
// style sheet and a palette of the same colours) is set on the application; otherwise the second
// look is loaded from the skin plugin, which sets its own. Either sets every colour it draws
// with, so a dark desktop palette never mixes in. Apply once at start-up, Release once at the end.
class Looks {
  public:
    explicit Looks(bool networkKeyPresent, const QString& skinLibraryPath = SkinLibraryPath());

    void Apply();
    // Takes the first look off again (the desktop's palette back); the plugin's look stays until
    // the process ends.
    void Release();

  private:
    void ApplyFirstLook();
    void LoadSkinPlugin();

    bool m_networkKeyPresent;
    QLibrary m_skinLibrary;
    std::optional<QPalette> m_desktopPalette;
};
