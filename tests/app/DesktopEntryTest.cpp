/*
 * Tests reading desktop entry files. Entry writes a minimal [Desktop Entry] group of type
 * Application named Web, plus the given lines, into a temporary folder and reads it back. The
 * tests check how the Exec line becomes a command for one page, when the entry asks for a
 * terminal, which entries count as none, and how an id is found under XDG_DATA_HOME and
 * XDG_DATA_DIRS.
 */
#include "app/DesktopEntry.h"
#include "support/Files.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kPage = "/opt/a b/help/readme.htm";
// The path holds a space, so its URL form shows the percent-encoding. The codes %u and %U are
// given this URL, and %f the plain path.
const QString kPageUrl = "file:///opt/a%20b/help/readme.htm";

class DesktopEntryTest : public ::testing::Test {
  protected:
    QString Write(const QString& name, const QByteArray& text) const {
        const QString path = m_dir.filePath(name);
        WriteFile(path, text);
        return path;
    }
    std::optional<DesktopEntry> Entry(const QByteArray& lines) const {
        return DesktopEntry::Read(
            Write("e.desktop", "[Desktop Entry]\nType=Application\nName=Web\n" + lines));
    }

    QTemporaryDir m_dir;
};

// The Exec line as the desktop turns it into a command for one file.
TEST_F(DesktopEntryTest, TheExecLineOpensTheFile) {
    // Quotes group words and take backslash escapes, %% is a literal percent, and %d is dropped.
    // The code %i becomes --icon and the Icon value, %c becomes the Name, and without any field
    // code the path is appended.
    const struct {
        const char* name;
        QByteArray exec;
        QStringList command;
    } cases[] = {
        {"an address", "firefox-esr %u", {"firefox-esr", kPageUrl}},
        {"addresses", "chromium %U", {"chromium", kPageUrl}},
        {"a file", "epiphany --new-window %f", {"epiphany", "--new-window", kPage}},
        {"no field code", "netsurf", {"netsurf", kPage}},
        {"quoted words",
         R"("/opt/My Browser/run" "say \"hi\"" %u)",
         {"/opt/My Browser/run", R"(say "hi")", kPageUrl}},
        {"escaped backslash", R"("C:\\\\web" %f)", {R"(C:\web)", kPage}},
        {"percent and old codes", "run 100%% %d %u", {"run", "100%", kPageUrl}},
        {"icon and name", "web %i %c %u", {"web", "--icon", "webicon", "Web", kPageUrl}},
        {"blanks around", "  web    %u  ", {"web", kPageUrl}},
    };
    for (const auto& c : cases) {
        const std::optional<DesktopEntry> entry = Entry("Icon=webicon\nExec=" + c.exec + "\n");
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->CommandFor(kPage), c.command) << c.name;
    }
}

TEST_F(DesktopEntryTest, TerminalOnlyWhenTheEntrySaysTrue) {
    EXPECT_TRUE(Entry("Terminal=true\nExec=lynx %u\n")->Terminal());
    EXPECT_FALSE(Entry("Terminal=false\nExec=lynx %u\n")->Terminal());
    EXPECT_FALSE(Entry("Exec=web %u\n")->Terminal());
    // Only the main group counts: an action's keys are the action's.
    const std::optional<DesktopEntry> withAction =
        Entry("Exec=web %u\nActions=new;\n\n[Desktop Action new]\nTerminal=true\nExec=other\n");
    ASSERT_TRUE(withAction);
    EXPECT_FALSE(withAction->Terminal());
    EXPECT_EQ(withAction->CommandFor(kPage), QStringList({"web", kPageUrl}));
}

TEST_F(DesktopEntryTest, AnEntryThatStartsNothingIsNone) {
    // Hidden=true, an entry with no Exec, a blank Exec, a missing file and a file without the
    // [Desktop Entry] group all read as no entry.
    EXPECT_FALSE(Entry("Hidden=true\nExec=web %u\n"));
    EXPECT_FALSE(Entry(""));
    EXPECT_FALSE(Entry("Exec=  \n"));
    EXPECT_FALSE(DesktopEntry::Read(m_dir.filePath("missing.desktop")));
    EXPECT_FALSE(DesktopEntry::Read(Write("other.desktop", "[Other]\nExec=web %u\n")));
}

// Found as the desktop finds it: the user's own folder first, then the system's in order.
TEST_F(DesktopEntryTest, FoundByItsIdInTheApplicationsFolders) {
    QDir(m_dir.path()).mkpath("home/applications");
    QDir(m_dir.path()).mkpath("system/applications");
    // mine.desktop is in both folders, so the home copy must win. shared.desktop is only in the
    // system folder and shows the fallback.
    Write("home/applications/mine.desktop", "[Desktop Entry]\nExec=home-web %u\n");
    Write("system/applications/mine.desktop", "[Desktop Entry]\nExec=system-web %u\n");
    Write("system/applications/shared.desktop", "[Desktop Entry]\nExec=shared-web %u\n");
    const ScopedEnvironment home("XDG_DATA_HOME", m_dir.filePath("home").toUtf8());
    const ScopedEnvironment system("XDG_DATA_DIRS", m_dir.filePath("system").toUtf8());
    EXPECT_EQ(DesktopEntry::Find("mine.desktop")->CommandFor(kPage).first(), "home-web");
    EXPECT_EQ(DesktopEntry::Find("shared.desktop")->CommandFor(kPage).first(), "shared-web");
    EXPECT_FALSE(DesktopEntry::Find("gone.desktop"));
    EXPECT_FALSE(DesktopEntry::Find(""));
    // An id that climbs out of the applications folder with .. is not found, even though the file
    // it names exists.
    EXPECT_FALSE(DesktopEntry::Find("../system/applications/shared.desktop"));
}

} // namespace
