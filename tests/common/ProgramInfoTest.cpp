/*
 * Checks where ProgramInfo finds its folders and what NewFolders removes. The DataFolder fixture
 * builds a program folder inside a temporary folder, points ProgramInfo at it and sets
 * XDG_DATA_HOME. Each parameter case may add the installed layout and set the data-folder
 * variable, then compares DataDir with the expected path after $PROGRAM and $TMP are replaced. The
 * NewFolders cases make nested folders, put a file in one of them, and check that RemoveEmpty
 * takes away only the empty folders it made.
 */
#include "common/core/ProgramInfo.h"
#include "common/core/NewFolders.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

enum class Layout { BuildTree, Installed };

struct DataFolderCase {
    const char* name;
    Layout layout;
    std::optional<QString> variable; // LUMESTRA_DATA_DIR, "$TMP" standing for the temporary folder
    QString expected;                // "$PROGRAM" the program folder, "$TMP" the temporary folder
};

// Lets gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const DataFolderCase& c, std::ostream* os) {
    *os << c.name;
}

// A program folder <tmp>/prefix/bin, installed when share/lumestra stands beside it; the
// user's data folder is <tmp>/home-data.
class DataFolder : public ::testing::TestWithParam<DataFolderCase> {
  protected:
    // Members are built in declaration order, so tmp already exists when m_userData asks for its
    // path.
    DataFolder() : m_userData("XDG_DATA_HOME", Tmp("home-data").toUtf8()) {
        QDir(tmp.path()).mkpath("prefix/bin");
        ProgramInfo::SetProgramDir(Tmp("prefix/bin"));
    }
    // Clears the program folder so that code run after this fixture does not see the removed
    // temporary one.
    ~DataFolder() override { ProgramInfo::SetProgramDir({}); }

    QString Tmp(const QString& relative) const { return tmp.filePath(relative); }
    QString Resolve(QString text) const {
        // For example, "$TMP/home-data/lumestra" becomes "<tmp>/home-data/lumestra".
        return text.replace("$PROGRAM", Tmp("prefix/bin")).replace("$TMP", tmp.path());
    }

    QTemporaryDir tmp;
    ScopedEnvironment m_userData;
};

TEST_P(DataFolder, FollowsTheRule) {
    if (GetParam().layout == Layout::Installed) {
        ASSERT_TRUE(QDir(tmp.path()).mkpath("prefix/share/lumestra"));
    }
    // A case without a variable passes std::nullopt, unlike EmptyVariableCountsAsUnset, which sets
    // an empty value explicitly.
    const ScopedEnvironment variable(
        ProgramInfo::kDataDirVariable,
        GetParam().variable ? std::optional(Resolve(*GetParam().variable).toUtf8()) : std::nullopt);
    const QString working = QDir::currentPath();
    // The temporary folder becomes the working folder so that a relative variable resolves under
    // it, and the old one is restored before the comparison.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));

    const QString dataDir = ProgramInfo::DataDir();

    QDir::setCurrent(working);
    EXPECT_EQ(dataDir, Resolve(GetParam().expected));
}

// For example, RelativeVariableFromTheWorkingFolder sets "chosen/../data", which from the working
// folder <tmp> must come out cleaned as <tmp>/data.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolder,
    ::testing::Values(
        DataFolderCase{"BuildTreeKeepsItsProgramFolder", Layout::BuildTree, std::nullopt, "$PROGRAM"},
        DataFolderCase{"InstalledUsesTheUsersDataFolder", Layout::Installed, std::nullopt,
                       "$TMP/home-data/lumestra"},
        DataFolderCase{"EmptyVariableCountsAsUnset", Layout::Installed, "", "$TMP/home-data/lumestra"},
        DataFolderCase{"VariableBeatsTheBuildTree", Layout::BuildTree, "$TMP/chosen", "$TMP/chosen"},
        DataFolderCase{"VariableBeatsTheInstalledLayout", Layout::Installed, "$TMP/chosen", "$TMP/chosen"},
        DataFolderCase{"RelativeVariableFromTheWorkingFolder", Layout::Installed, "chosen/../data",
                       "$TMP/data"}),
    [](const auto& info) { return std::string(info.param.name); });

// The plugin and the help page are where each layout puts them; the programs stay in bin/.
TEST_F(DataFolder, ShippedFilesFollowTheLayout) {
    // Without share/lumestra the layout is the build tree, and both the plugin folder and the
    // shipped files are the program folder itself.
    EXPECT_FALSE(ProgramInfo::Installed());
    EXPECT_EQ(ProgramInfo::PluginDir(), Tmp("prefix/bin"));
    EXPECT_EQ(ProgramInfo::ShippedFilesDir(), Tmp("prefix/bin"));

    ASSERT_TRUE(QDir(tmp.path()).mkpath("prefix/share/lumestra"));
    EXPECT_TRUE(ProgramInfo::Installed());
    EXPECT_EQ(ProgramInfo::ShippedFilesDir(), Tmp("prefix/share/lumestra"));
    const QString plugins = QDir(Tmp("prefix")).relativeFilePath(ProgramInfo::PluginDir());
    // Under the installed layout, only the shape of the plugin folder relative to prefix is
    // checked: it must begin with lib and end with /lumestra.
    EXPECT_TRUE(plugins.startsWith("lib") && plugins.endsWith("/lumestra")) << plugins.toStdString();
}

TEST(ProgramVersion, IsTheProjectsVersion) {
    EXPECT_EQ(ProgramInfo::Version(), "1.0");
}

// A step given up takes away the folders it made, and only those, and only while empty.
TEST(NewFoldersTest, RemovesOnlyWhatItMadeAndOnlyWhileEmpty) {
    QTemporaryDir tmp;
    NewFolders folders;
    // Make creates every missing level of a/b/c, and then d under the a it has already made.
    ASSERT_TRUE(folders.Make(tmp.filePath("a/b/c")));
    ASSERT_TRUE(folders.Make(tmp.filePath("a/d")));
    QFile kept(tmp.filePath("a/d/kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    folders.RemoveEmpty();

    // a/b held only folders NewFolders made, so c and b both go; a stays because a/d still holds a
    // file, and tmp stays because it existed before.
    EXPECT_FALSE(QDir(tmp.filePath("a/b")).exists());
    EXPECT_TRUE(QFile::exists(tmp.filePath("a/d/kept")));
    EXPECT_TRUE(QDir(tmp.path()).exists());
}

TEST(NewFoldersTest, CannotMakeAFolderUnderAFile) {
    QTemporaryDir tmp;
    QFile file(tmp.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    NewFolders folders;
    EXPECT_FALSE(folders.Make(tmp.filePath("file/data")));
    EXPECT_FALSE(folders.Make(tmp.filePath("file")));
}

} // namespace
