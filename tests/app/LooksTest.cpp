/*
 * Tests the program's two looks: the first look's own style sheet, and the second look, which
 * comes from the SkinLoad plugin in the program folder. The LooksTest fixture asserts the built
 * plugin exists before each test. After each test it clears the application style sheet, restores
 * the palette saved at construction and resets the program folder, so later tests start from the
 * platform look. The tests cover the configuration key check, plugin loading and its failures, the
 * plugin's exported functions, and whether both sheets parse and keep text readable on a dark
 * desktop. They also check the exact sizes of resource pictures and the help page.
 */
#include "app/Looks.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "support/MessageRecorder.h"
#include "support/ScopedEnvironment.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The exact message the tests expect Looks to show, once, when the plugin cannot be loaded.
const Message MissingPluginMessage{"找不到SkinLoad.dll,无法加载外壳！", "", MessageButtons::Ok,
                                   MessageIcon::None};

// The tests run from <build>/tests; the program folder with the built plugin is <build>/bin.
QString BuildProgramDir() {
    // For example, an application folder of /b/tests gives /b/bin; absolutePath folds the "..".
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
}

QString BuiltSkinPlugin() {
    return BuildProgramDir() + "/libSkinLoad.so";
}

// Returns an empty string when the file cannot be opened, so a missing file only fails the
// comparisons that use it.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString FirstLookSheet() {
    return ReadText(":/looks/XPCorona.qss");
}

// Every test leaves the application without a look and with its real program folder.
class LooksTest : public ::testing::Test {
  protected:
    // Runs before every test, so a build without the plugin fails each test at once instead of
    // producing misleading look results.
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(BuiltSkinPlugin())) << BuiltSkinPlugin().toStdString();
    }
    void TearDown() override {
        // Removes any sheet a test applied. The second look's sheet is never taken off by Release,
        // so only this step keeps it out of later tests.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(m_palette);
        ProgramInfo::SetProgramDir(QString());
    }
    MessageRecorder recorder;

  private:
    // Captured when the fixture is constructed, before any test changes the palette, so TearDown
    // can undo a test such as the dark-desktop one.
    const QPalette m_palette = QApplication::palette();
};

// ---- the configuration folder test ----

struct KeyCase {
    const char* name;
    // Builds the value for XDG_CONFIG_HOME from the test's temporary folder, so each case can
    // point at a folder, a missing path or a file.
    std::function<QString(const QString& tempDir)> configHome;
    bool present;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class NetworkKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NetworkKeyTest, AnswersForTheUsersConfigurationFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The environment variable is set only for this scope, and the temporary folder outlives it,
    // so NetworkKeyPresent sees exactly the case's path.
    ScopedEnvironment config("XDG_CONFIG_HOME", GetParam().configHome(temp.path()).toUtf8());
    EXPECT_EQ(NetworkKeyPresent(), GetParam().present);
}

QString PlainFile(const QString& dir) {
    // Creates an empty file named settings. The QFile closes when it goes out of scope, leaving a
    // plain file where a folder is expected.
    QFile file(dir + "/settings");
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NetworkKeyTest,
    ::testing::Values(KeyCase{"ExistingFolder", [](const QString& dir) { return dir; }, true},
                      KeyCase{"MissingFolder", [](const QString& dir) { return dir + "/missing"; }, false},
                      KeyCase{"FileInsteadOfFolder", PlainFile, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the two looks ----

TEST_F(LooksTest, FirstLookSetsTheProgramsOwnSheetAndReleaseTakesItOff) {
    // Guards against a missing resource: an empty expected sheet would make the equality below
    // meaningless.
    ASSERT_FALSE(FirstLookSheet().isEmpty());
    // A plugin path that cannot load proves the first look never touches the plugin.
    Looks looks(true, "/nonexistent/libSkinLoad.so");
    // The first look applies the sheet from the program's resources, and it must add no message.
    looks.Apply();
    EXPECT_EQ(qApp->styleSheet(), FirstLookSheet());
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Release takes off only a sheet that this Looks applied.
    looks.Release();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(LooksTest, SecondLookComesFromTheBuiltPlugin) {
    Looks looks(false, BuiltSkinPlugin());
    looks.Apply();
    const QString greySheet = qApp->styleSheet();
    EXPECT_FALSE(greySheet.isEmpty());
    EXPECT_NE(greySheet, FirstLookSheet());
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Only the first look is taken off at the end; the plugin's look lasts for the whole run.
    looks.Release();
    EXPECT_EQ(qApp->styleSheet(), greySheet);
}

TEST_F(LooksTest, PluginIsLookedForInTheProgramFolder) {
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    ProgramInfo::SetProgramDir(programDir.path());
    // The plugin path is derived from the program folder set just above, so copying the built
    // plugin there makes a Looks without an explicit path find it.
    EXPECT_EQ(SkinLibraryPath(), programDir.path() + "/libSkinLoad.so");
    ASSERT_TRUE(QFile::copy(BuiltSkinPlugin(), SkinLibraryPath()));

    // Uses the default plugin path, which is the only way to show that the lookup goes through the
    // program folder.
    Looks(false).Apply();
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

struct BadPluginCase {
    const char* name;
    std::function<QString(const QString& dir)> plugin;
};

void PrintTo(const BadPluginCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds parameters to LooksTest, so each case also gets the fixture's message recorder and cleanup.
class UnloadablePluginTest : public LooksTest, public ::testing::WithParamInterface<BadPluginCase> {};

TEST_P(UnloadablePluginTest, ShowsTheMessageOnceAndKeepsThePlatformLook) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Looks(false, GetParam().plugin(dir.path())).Apply();
    // Exactly one message, so a failed load must not report again from a later step.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.front(), MissingPluginMessage);
    // An empty sheet means the platform look is left in place.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

QString NotALibrary(const QString& dir) {
    // A file with the plugin's name but text content, so loading fails for a reason other than a
    // missing file.
    QFile file(dir + "/libSkinLoad.so");
    file.open(QIODevice::WriteOnly);
    file.write("not a shared library\n");
    return file.fileName();
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, UnloadablePluginTest,
    ::testing::Values(BadPluginCase{"Missing", [](const QString& dir) { return dir + "/libSkinLoad.so"; }},
                      BadPluginCase{"NotALibrary", NotALibrary}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooksTest, LibraryWithoutTheSkinFunctionsIsPassedOverSilently) {
    // A real shared library that surely loads but exports none of the skin functions. The assert
    // below proves it loads, so a later silence is not just a load failure.
    const QString qtCore = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6";
    ASSERT_TRUE(QLibrary(qtCore).load());
    Looks(false, qtCore).Apply();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// ---- the plugin's own contract ----

TEST_F(LooksTest, PluginAppliesOnlyItsOwnSkinOnTheThreadItWasGiven) {
    QLibrary plugin(BuiltSkinPlugin());
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    // The plugin's two exported C functions: InitSkinLoad takes a thread id, and LoadSkin takes a
    // skin name and returns 1 on success, 0 otherwise.
    const auto init = reinterpret_cast<void (*)(unsigned long)>(plugin.resolve("InitSkinLoad"));
    const auto load = reinterpret_cast<int (*)(const char*)>(plugin.resolve("LoadSkin"));
    ASSERT_TRUE(init && load);
    // The current thread id is narrowed to unsigned long in the same way the caller must pass it
    // to InitSkinLoad.
    const auto thisThread =
        static_cast<unsigned long>(reinterpret_cast<quintptr>(QThread::currentThreadId()));

    // An id off by one from this thread makes even the valid skin name fail, so the plugin applies
    // a skin only on the thread it was given.
    init(thisThread + 1);
    EXPECT_EQ(load("xp_zbj.skin"), 0);
    init(thisThread);
    // With the right thread, another name and a null name are both refused and leave the sheet
    // untouched. Only xp_zbj.skin returns 1 and sets a sheet.
    EXPECT_EQ(load("XPCorona.ssk"), 0);
    EXPECT_EQ(load(nullptr), 0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(load("xp_zbj.skin"), 1);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

// Both sheets must parse and style every kind of control the program shows; Qt reports a
// sheet it cannot parse only as a warning when a widget is polished.
QStringList* g_warnings = nullptr;

void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Collects every message but debug ones: warnings, critical and fatal, since a bad sheet shows
    // up only as a warning.
    if (type != QtDebugMsg && g_warnings)
        g_warnings->append(text);
}

// Builds a dialog holding one of each control kind the sheets style, with sample text, a filled
// model and a partly filled bar.
void ShowEveryStyledControl() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* menuBar = new QMenuBar;
    menuBar->addMenu("文件(&F)")->addAction("关闭(&C)");
    layout->setMenuBar(menuBar);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, "添加/修改");
    tabs->addTab(new QWidget, "查询");
    layout->addWidget(tabs);
    auto* model = new QStandardItemModel(3, 2, &dialog);
    model->setHorizontalHeaderLabels({"先生姓名", "小姐姓名"});
    auto* table = new QTableView;
    table->setModel(model);
    layout->addWidget(table);
    auto* group = new QGroupBox("套系内容");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLineEdit("2005-3-7"));
    auto* combo = new QComboBox;
    combo->addItems({"VIP", "非贵宾"});
    groupLayout->addWidget(combo);
    groupLayout->addWidget(new QCheckBox("允许修改"));
    layout->addWidget(group);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    layout->addWidget(progress);
    layout->addWidget(new QPushButton("插入记录"));
    dialog.resize(400, 400);
    // Rendering to a pixmap polishes and styles every child without showing a window, which is
    // when Qt parses the sheet and warns.
    dialog.grab();
}

class LookSheetTest : public LooksTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LookSheetTest, ParsesAndStylesEveryControl) {
    Looks(GetParam(), BuiltSkinPlugin()).Apply();
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    QStringList warnings;
    g_warnings = &warnings;
    // The handler is installed only around the rendering and restored before the check, so gtest's
    // own output and other tests are unaffected.
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    ShowEveryStyledControl();
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_P(LookSheetTest, FindsEveryPictureItNames) {
    Looks(GetParam(), BuiltSkinPlugin()).Apply();
    // Captures the text inside url(...) verbatim. For example, url(:/images/x.png) gives
    // :/images/x.png, which QImage then loads from the resources.
    const QRegularExpression url(R"(url\(([^)]+)\))");
    int pictures = 0;
    for (const QRegularExpressionMatch& match : url.globalMatch(qApp->styleSheet())) {
        ++pictures;
        EXPECT_FALSE(QImage(match.captured(1)).isNull()) << match.captured(1).toStdString();
    }
    // At least one picture, so a sheet with no url entries cannot pass the loop vacuously.
    EXPECT_GT(pictures, 0);
}

// The bool is the Looks constructor's first argument: true is named First and false Second.
INSTANTIATE_TEST_SUITE_P(Looks, LookSheetTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "First" : "Second"; });

// ---- a dark desktop ----

// A dark desktop palette, as a dark GTK theme gives: pale text on dark surfaces.
QPalette DarkDesktopPalette() {
    // QPalette's two-colour constructor takes the button colour first and the window colour
    // second. The other roles are then set to pale text on dark bases.
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x24, 0x24, 0x24));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    return dark;
}

double Luminance(QColor colour) {
    const auto channel = [](double c) {
        // Converts one sRGB channel in 0..1 to linear light. Values up to 0.03928 are scaled
        // linearly, and larger ones use the 2.4 power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio runs from 1 for equal colours to 21: black against white gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well a widget's text stands out where it is drawn: the widget is painted with its text and
// without, and the strongest contrast between a pixel of the text and the background under it
// counts (the cores of the strokes; their smoothed edges are paler).
double TextContrast(QWidget* widget, const std::function<void(bool withText)>& setText) {
    setText(true);
    const QImage with = widget->grab().toImage();
    setText(false);
    const QImage without = widget->grab().toImage();
    // The two grabs are compared pixel by pixel, so the widget must keep its size when its text is
    // swapped for blanks.
    EXPECT_EQ(with.size(), without.size());
    double best = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, Contrast(with.pixelColor(x, y), without.pixelColor(x, y)));
    return best;
}

class DarkDesktopTest : public LooksTest, public ::testing::WithParamInterface<bool> {};

// Under a dark desktop palette each look's text is as readable as under a light one: no pale
// text on the look's light surfaces.
TEST_P(DarkDesktopTest, EveryTextStandsOutFromTheLooksBackground) {
    // Set before the look is applied, so the look must override the desktop's pale text wherever
    // it draws light surfaces.
    QApplication::setPalette(DarkDesktopPalette());
    Looks(GetParam(), BuiltSkinPlugin()).Apply();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* menuBar = new QMenuBar;
    QMenu* menu = menuBar->addMenu("文件(&F)");
    QAction* item = menu->addAction("关闭(&C)");
    layout->setMenuBar(menuBar);
    auto* label = new QLabel;
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, "添加/修改");
    auto* model = new QStandardItemModel(2, 2, &dialog);
    auto* table = new QTableView;
    table->setModel(model);
    auto* edit = new QLineEdit;
    auto* combo = new QComboBox;
    auto* check = new QCheckBox;
    auto* group = new QGroupBox;
    // Gives the untitled group box enough height for its title to be drawn and compared.
    group->setMinimumHeight(40);
    auto* button = new QPushButton;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{label, tabs, table, edit, combo, check, group, button})
        layout->addWidget(widget);
    dialog.resize(400, 600);
    // Shown rather than only grabbed, so the menu bar, tab bar, header and viewport are laid out
    // at their real sizes.
    dialog.show();

    // Without its text a widget shows blanks of the same width, so it keeps its size.
    const QString text = "先生姓名";
    // Four ideographic spaces, each as wide as one of the four characters above, so swapping them
    // keeps every widget's size and layout.
    const QString blank = "　　　　";
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void(bool)> setText;
    };
    const auto textOrNone = [&](bool withText) { return withText ? text : blank; };
    const Case cases[] = {
        {"label", label, [&](bool on) { label->setText(textOrNone(on)); }},
        {"menu bar", menuBar, [&](bool on) { menu->setTitle(on ? "文件(&F)" : "　　(&F)"); }},
        {"menu", menu, [&](bool on) { item->setText(on ? "关闭(&C)" : "　　(&C)"); }},
        {"tab", tabs->tabBar(), [&](bool on) { tabs->setTabText(0, textOrNone(on)); }},
        {"list cell", table->viewport(),
         [&](bool on) { model->setItem(0, 0, new QStandardItem(textOrNone(on))); }},
        {"list header", table->horizontalHeader(),
         [&](bool on) {
             // The second header label is fixed, so only the first column's text changes between
             // the grabs.
             model->setHorizontalHeaderLabels({textOrNone(on), "-"});
         }},
        {"edit", edit, [&](bool on) { edit->setText(textOrNone(on)); }},
        {"drop-down list", combo,
         [&](bool on) {
             // Clearing before adding keeps exactly one item shown, instead of appending a new
             // item on each call.
             combo->clear();
             combo->addItem(textOrNone(on));
         }},
        {"check box", check, [&](bool on) { check->setText(textOrNone(on)); }},
        {"group title", group, [&](bool on) { group->setTitle(textOrNone(on)); }},
        {"button", button, [&](bool on) { button->setText(textOrNone(on)); }},
    };
    for (const Case& c : cases)
        EXPECT_GE(TextContrast(c.widget, c.setText), 4.5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Looks, DarkDesktopTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "First" : "Second"; });

// ---- pictures and the help page ----

struct PictureCase {
    const char* resource;
    QSize size;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.resource;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, HasItsExactSize) {
    const QImage picture(GetParam().resource);
    ASSERT_FALSE(picture.isNull()) << GetParam().resource;
    // Each resource picture must have exactly the listed pixel size.
    EXPECT_EQ(picture.size(), GetParam().size) << GetParam().resource;
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureTest,
                         ::testing::Values(PictureCase{":/images/lumestra.png", QSize(256, 256)},
                                           PictureCase{":/images/banner_light.png", QSize(674, 80)},
                                           PictureCase{":/images/banner_grey.png", QSize(674, 80)},
                                           PictureCase{":/images/start.png", QSize(400, 265)},
                                           PictureCase{":/images/logo_light.png", QSize(96, 85)},
                                           PictureCase{":/images/logo_grey.png", QSize(99, 85)},
                                           PictureCase{":/images/arrow_down_light.png", QSize(10, 6)}),
                         [](const auto& info) {
                             // Names each case by the file's base name, for example lumestra for
                             // :/images/lumestra.png.
                             return QFileInfo(info.param.resource).baseName().toStdString();
                         });

TEST(Pictures, FollowTheLookChosenByTheKey) {
    EXPECT_EQ(BannerPicture(true), ":/images/banner_light.png");
    EXPECT_EQ(BannerPicture(false), ":/images/banner_grey.png");
    EXPECT_EQ(LogoPicture(true), ":/images/logo_light.png");
    EXPECT_EQ(LogoPicture(false), ":/images/logo_grey.png");
}

TEST(Pictures, GreyBannerIsGreyAndDarkerThanTheLightOne) {
    // A point of plain background, left of the title and above the logo mark.
    const QColor light = QImage(BannerPicture(true)).pixelColor(90, 4);
    const QColor grey = QImage(BannerPicture(false)).pixelColor(90, 4);
    // Lightness and HSL saturation are on Qt's 0..255 scale, so below 40 means a nearly colourless
    // grey.
    EXPECT_GT(light.lightness(), grey.lightness());
    EXPECT_LT(grey.hslSaturation(), 40);
}

TEST(HelpPage, IsAChineseGuideInTheResourcesAndTheProgramFolder) {
    const QString page = ReadText(":/help/readme.htm");
    // The page must declare UTF-8 so its Chinese text shows correctly in a browser.
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    for (const char* topic : {"允许修改", "插入记录", "删除", "查询", "排序", "打印家庭地址", "接待小姐",
                              "套系", "用户", "同步数据库", "备份", "还原", "LUMESTRA_DB_PASSWORD"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(topic))) << topic;
    // The copy in the build's program folder must match the resource exactly. A missing copy reads
    // as empty and fails here.
    EXPECT_EQ(ReadText(BuildProgramDir() + "/help/readme.htm"), page);
}

} // namespace
