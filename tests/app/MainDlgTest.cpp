#include "app/MainDlg.h"
#include "app/AboutDlg.h"
#include "app/MainLayout.h"
#include "app/StartDlg.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "common/core/StudioIdentity.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseCheck.h"
#include "autobackup/AutoBackup.h"
#include "autobackup/AutoBackupFiles.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "records/UnsavedChange.h"
#include "support/Files.h"
#include "support/KeptChange.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/ScopedEnvironment.h"
#include "support/StartWindowsEnder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include "support/Typing.h"

#include <QCheckBox>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

void LogIn(CLoginDlg* login, const QString& user, const QString& password) {
    QTest::keyClicks(login->findChild<QLineEdit*>("m_editUser"), user);
    QTest::keyClicks(login->findChild<QLineEdit*>("m_editPassword"), password);
    login->findChild<QPushButton*>("m_buttonLogin")->click();
}

class MainDlgTest : public ::testing::Test {
  protected:
    MainDlgTest() { window.SetStartPictureTime(50); }

    // Runs the window through its start-up with a successful login; `whileUp` runs once the
    // window shows and must end it.
    int RunLoggedIn(std::function<void()> whileUp) { return RunLoggedIn(window, std::move(whileUp)); }
    static int RunLoggedIn(CMainDlg& run, std::function<void()> whileUp) {
        WhenModal<CLoginDlg>([](CLoginDlg* login) { LogIn(login, "admin", "secret"); });
        QTimer::singleShot(0, [whileUp] { WhenModal<CMainDlg>([whileUp](CMainDlg*) { whileUp(); }); });
        return run.DoModal();
    }
    // Opens the first record for editing and types `text` at the end of the groom's name, which
    // keeps the focus.
    void TypeAtTheEndOfTheFirstGroom(const QString& text) {
        window.RecordPanel()->findChild<QCheckBox*>("m_checkAllowEdit")->click();
        window.List()->SelectOnly(0);
        window.RefreshPanelsFromSelection();
        auto* groom = window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName");
        groom->setFocus();
        groom->end(false);
        Type(groom, text);
    }
    void Close(MessageReply reply) {
        messages.replies = {reply};
        window.OnCommand(CMainDlg::ID_CLOSE);
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgTest, ACancelledLoginEndsWithoutTheExitQuestion) {
    QStringList shown;
    bool mirrorBeforeStartPicture = false;
    WhenModal<CStartDlg>([&](CStartDlg*) {
        shown.append("start picture");
        mirrorBeforeStartPicture = QFile::exists(db.MirrorPath());
    });
    WhenModal<CLoginDlg>([&](CLoginDlg* login) {
        shown.append("login");
        login->findChild<QPushButton*>("m_buttonExit")->click();
    });
    EXPECT_EQ(window.DoModal(), QDialog::Rejected);
    EXPECT_EQ(shown, (QStringList{"start picture", "login"}));
    EXPECT_TRUE(mirrorBeforeStartPicture);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainDlgTest, AfterTheLoginTheWindowComesUpMaximisedWithTheFirstRecords) {
    for (const char* groom : {"甲", "乙", "丙"})
        db.AddRecord(db.DbPath(), {"新郎姓名"}, {QString::fromUtf8(groom)});
    bool checked = false;
    RunLoggedIn([&] {
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window.windowTitle(), "LumestraV1.0版");
        EXPECT_EQ(window.Database().DbOpen(), 1);
        EXPECT_EQ(window.Database().MirrorPath(), db.MirrorPath());
        EXPECT_EQ(window.Database().GetRecordCount(), 3);
        EXPECT_EQ(window.Tabs()->tabText(0), "添加/修改");
        EXPECT_EQ(window.Tabs()->tabText(1), "查询");
        EXPECT_TRUE(window.RecordPanel()->isVisible());
        EXPECT_FALSE(window.FindPanel()->isVisible());
        checked = true;
        Close(MessageReply::Ok);
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(messages.messages,
              (QList<Message>{{"是否真想退出？", "消息", MessageButtons::OkCancel, MessageIcon::None}}));
}

TEST_F(MainDlgTest, EnterDoesNothingAndLeavingAsksFirst) {
    RunLoggedIn([&] {
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        messages.replies = {MessageReply::Cancel};
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        const Message question{"是否真想退出？", "消息", MessageButtons::OkCancel, MessageIcon::None};
        EXPECT_EQ(messages.messages, QList<Message>{question});
        messages.replies = {MessageReply::Cancel};
        window.close();
        EXPECT_TRUE(window.isVisible());
        Close(MessageReply::Ok);
    });
    EXPECT_EQ(messages.messages.size(), 3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.RecordPanel(), nullptr); // the panels go with the confirmation
}

// A first run backs up after the login and again when the user leaves; the second backup holds
// the record added in between, and the first one stays beside it (an evening close never takes
// the place of the morning's copy).
TEST_F(MainDlgTest, ARunBacksUpAfterTheLoginAndAtItsEnd) {
    QList<QDateTime> first;
    RunLoggedIn([&] {
        window.AutomaticBackups()->WaitUntilIdle();
        first = AutoBackupFiles::Backups(DefaultBackupFolder());
        window.OnCommand(CMainDlg::ID_INSERT);
        QTest::qWait(1100); // the second backup's name is a second later
        Close(MessageReply::Ok);
    });
    QList<QDateTime> last = AutoBackupFiles::Backups(DefaultBackupFolder());
    std::sort(last.begin(), last.end());
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(last.size(), 2);
    EXPECT_EQ(last[0], first[0]);
    EXPECT_GT(last[1], first[0]);
    EXPECT_EQ(DatabaseCheck::RecordCount(DefaultBackupFolder() + "/" + AutoBackupFiles::FileName(last[1]),
                                         DatabasePassword()),
              1);
}

TEST_F(MainDlgTest, ListColumnsAndMenus) {
    window.CreateControls();
    const QStringList captions = {
        "先生姓名", "小姐姓名", "联系电话", "家庭地址", "佳期",           "拍摄时间", "接待小姐", "生日",
        "套系金额", "套系名称", "套系内容", "编号",     "前后期消费总额", "vip",      "预约时间", "满意度"};
    const int widths[] = {70, 70, 100, 100, 100, 100, 70, 50, 70, 70, 70, 0, 70, 60, 80, 60};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(window.List()->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        if (c != CustomerTable::COL_ID) {
            EXPECT_EQ(window.List()->columnWidth(c), widths[c]) << c;
        }
    }
    EXPECT_TRUE(window.List()->isColumnHidden(CustomerTable::COL_ID));

    QStringList items;
    for (QAction* menu : window.MenuBar()->actions()) {
        items.append(menu->text());
        for (QAction* item : menu->menu()->actions())
            items.append(item->isSeparator() ? "-" : item->text() + "=" + item->data().toString());
    }
    EXPECT_EQ(items, (QStringList{"文件(&F)",
                                  "备份数据库(&B)=32780",
                                  "从备份还原(&R)=32781",
                                  "导出...=32817",
                                  "-",
                                  "导入客户资料...=32816",
                                  "撤销导入=32819",
                                  "-",
                                  "关闭(&C)=32779",
                                  "打印(&U)",
                                  "打印家庭地址(&P)=32789",
                                  "编辑(&E)",
                                  "删除选定记录(&D)=32776",
                                  "插入记录(&I)=32795",
                                  "-",
                                  "历史...=32810",
                                  "回收站...=32811",
                                  "合并...=32813",
                                  "排序(&O)",
                                  "新郎姓名=32796",
                                  "新娘姓名=32797",
                                  "联系电话=32798",
                                  "家庭地址=32799",
                                  "佳期=32800",
                                  "拍摄时间=32801",
                                  "接待小姐=32802",
                                  "生日=32803",
                                  "套系金额=32804",
                                  "套系名称=32805",
                                  "报表(&R)",
                                  "统计报表...=32820",
                                  "设置(&S)",
                                  "接待小姐管理(&J)=32771",
                                  "套系名称(&T)=32782",
                                  "用户管理(&U)=32772",
                                  "系统参数设置(&X)=32773",
                                  "帮助(&H)",
                                  "帮助主题(&H)=32777",
                                  "关于本软件(&A)=32778"}));
}

// Alt with a letter opens one menu of the menu bar: no two menus share their letter.
TEST_F(MainDlgTest, EveryMenuOfTheMenuBarHasALetterOfItsOwn) {
    window.CreateControls();
    QStringList letters;
    for (QAction* menu : window.MenuBar()->actions()) {
        const QString text = menu->text();
        const qsizetype amp = text.indexOf('&');
        ASSERT_GE(amp, 0) << text.toStdString();
        const QString letter = text.mid(amp + 1, 1).toUpper();
        EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
        letters.append(letter);
    }
}

TEST_F(MainDlgTest, ResizingLaysOutOnlyAfterTheFirstPaint) {
    window.CreateControls();
    const QRect templateList = window.List()->geometry();
    window.resize(1100, 650);
    EXPECT_EQ(window.List()->geometry(), templateList);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.LayoutReady(); }));
    window.resize(1200, 760);
    const int menu = window.MenuBar()->sizeHint().height();
    const MainLayout expected = ComputeMainLayout(QSize(1200, 760 - menu), QSize(674, 80));
    EXPECT_EQ(window.List()->geometry(), expected.list.translated(0, menu));
    EXPECT_EQ(window.Tabs()->geometry(), expected.tab.translated(0, menu));
    EXPECT_EQ(window.LightBanner()->geometry(), expected.banner.translated(0, menu));
    window.hide();
}

// The help page with stand-ins for the desktop: an xdg-mime that names the default program of
// each type it is given, desktop entries in a data folder of the test's own, a browser that
// writes down what it was given, and an xdg-open that, like the real one, reports success
// whichever program it started (a terminal browser without a terminal too). Nothing of the
// machine's own desktop is on the paths.
class HelpTest : public MainDlgTest {
  protected:
    HelpTest() {
        QDir(db.ProgramDir()).mkpath("help");
        WritePage("<html><head><title>Lumestra 使用说明</title></head><body><h1>帮助主题</h1></body></html>");
        QDir(m_data.path()).mkpath("applications");
        Script("browser", QString("printf '%s' \"$1\" > '%1'\n").arg(Given()));
        Script("xdg-open", QString("printf '%s' \"$1\" > '%1'\n").arg(Given()));
    }

    QString Page() const { return db.ProgramDir() + "/help/readme.htm"; }
    void WritePage(const QByteArray& html) const { WriteFile(Page(), html); }
    QString Given() const { return m_bin.filePath("given"); }
    QString Bin(const QString& name) const { return m_bin.filePath(name); }
    void Script(const QString& name, const QString& body) const {
        WriteFile(Bin(name), ("#!/bin/sh\n" + body).toUtf8());
        QFile(Bin(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // xdg-mime query default TYPE: the desktop id for HTML pages and for web addresses.
    void DefaultPrograms(const QString& html, const QString& web) const {
        Script("xdg-mime", QString("case \"$3\" in\ntext/html) answer='%1' ;;\n"
                                   "x-scheme-handler/http) answer='%2' ;;\nesac\n"
                                   "[ -n \"$answer\" ] && printf '%s\\n' \"$answer\"\nexit 0\n")
                               .arg(html, web));
    }
    QString EntryPath(const QString& id) const { return m_data.filePath("applications/" + id); }
    void Entry(const QString& id, const QString& lines) const {
        WriteFile(EntryPath(id), ("[Desktop Entry]\nType=Application\n" + lines).toUtf8());
    }
    // Asks for help and waits until the questions to the desktop have ended.
    void AskForHelp() {
        window.OnCommand(CMainDlg::ID_HELP);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChildren<QProcess*>().isEmpty(); }));
    }
    QWidget* HelpWindow() const { return window.findChild<QWidget*>("m_helpWindow"); }

  private:
    QTemporaryDir m_bin;
    QTemporaryDir m_data;
    ScopedEnvironment m_path{"PATH", m_bin.path().toLocal8Bit()};
    ScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.path().toLocal8Bit()};
    ScopedEnvironment m_dataDirs{"XDG_DATA_DIRS", m_data.filePath("none").toLocal8Bit()};
};

TEST_F(HelpTest, AGraphicalDefaultBrowserGetsTheHelpPageOfTheProgramFolder) {
    // For HTML pages, or else for web addresses.
    for (const bool forPages : {true, false}) {
        QFile::remove(Given());
        DefaultPrograms(forPages ? "web.desktop" : "", forPages ? "" : "web.desktop");
        Entry("web.desktop", "Name=Web\nExec=\"" + Bin("browser") + "\" %u\n");
        AskForHelp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Given()); })) << forPages;
        EXPECT_EQ(QString::fromUtf8(ReadAll(Given())),
                  QUrl::fromLocalFile(Page()).toString(QUrl::FullyEncoded));
        EXPECT_EQ(HelpWindow(), nullptr);
    }
}

// A browser in a terminal would run unseen, so the program shows the page itself; so it does
// when the desktop names no browser that can start.
TEST_F(HelpTest, WithoutAGraphicalBrowserTheProgramShowsThePageItself) {
    const struct {
        const char* name;
        QString html;
        QString entry;
    } cases[] = {
        {"terminal browser", "lynx.desktop",
         "Name=Lynx\nTerminal=true\nExec=\"" + Bin("browser") + "\" %u\n"},
        {"no default program", "", {}},
        {"default without an entry", "gone.desktop", {}},
        {"hidden entry", "lynx.desktop", "Name=Lynx\nHidden=true\nExec=\"" + Bin("browser") + "\" %u\n"},
        {"browser that cannot start", "lynx.desktop", "Name=Web\nExec=" + Bin("no-such-browser") + " %u\n"},
        {"no xdg-mime", "", {}},
    };
    for (const auto& c : cases) {
        QFile::remove(EntryPath("lynx.desktop"));
        if (!c.entry.isEmpty())
            Entry("lynx.desktop", c.entry);
        if (QString(c.name) == "no xdg-mime")
            QFile::remove(Bin("xdg-mime"));
        else
            DefaultPrograms(c.html, {});
        AskForHelp();
        QWidget* help = HelpWindow();
        ASSERT_NE(help, nullptr) << c.name;
        EXPECT_TRUE(help->isVisible());
        auto* browser = help->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->source().toLocalFile(), Page());
        EXPECT_TRUE(browser->toPlainText().contains("帮助主题"));
        EXPECT_EQ(help->windowTitle(), "Lumestra 使用说明");
        help->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return HelpWindow() == nullptr; }));
        EXPECT_FALSE(QFile::exists(Given())) << c.name;
    }
}

// The shipped page in the program's own window: the entries of its table of contents stand apart.
TEST_F(HelpTest, TheHelpWindowSpacesTheTableOfContents) {
    WritePage(ReadAll(LUMESTRA_PROGRAM_DIR "/help/readme.htm"));
    DefaultPrograms({}, {});
    AskForHelp();
    ASSERT_NE(HelpWindow(), nullptr);
    const QString text = HelpWindow()->findChild<QTextBrowser*>()->toPlainText();
    const QStringList contents = {"简介", "登录", "记录列表", "修改记录", "查询", "排序", "打印地址", "设置"};
    for (qsizetype i = 0; i + 1 < contents.size(); ++i)
        EXPECT_TRUE(text.contains(QRegularExpression(contents[i] + "\\s+\\S?\\s*" + contents[i + 1])))
            << contents[i].toStdString() << " and " << contents[i + 1].toStdString() << " in:\n"
            << text.left(300).toStdString();
    HelpWindow()->close();
}

TEST_F(HelpTest, AMissingPageShowsNothing) {
    DefaultPrograms({}, {});
    QFile::remove(Page());
    window.OnCommand(CMainDlg::ID_HELP);
    QTest::qWait(100);
    EXPECT_TRUE(window.findChildren<QProcess*>().isEmpty());
    EXPECT_EQ(HelpWindow(), nullptr);
}

// Logout, shutdown and `kill` end the program by SIGTERM; the field being typed is written first.
TEST_F(MainDlgTest, ATermSignalSavesTheFieldBeingTypedAndEnds) {
    const QString id = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"张三"});
    RunLoggedIn([&] {
        TypeAtTheEndOfTheFirstGroom("X");
        ::kill(::getpid(), SIGTERM);
    });
    ForgetTheEnd();
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 列表 WHERE 编号 = ?", "新郎姓名", {id}),
                  QStringList{"张三X"});
    EXPECT_TRUE(messages.messages.isEmpty()) << "no exit question";
}

// SIGTERM while the database refuses the save (as a read-only file does): no box waits for anybody,
// and the change is kept, encrypted and readable by the user alone, for the next start, which
// offers it after the login to be stored (in the database and its mirror) or discarded.
class TermSignalWithAChangeThatCannotBeStored : public MainDlgTest,
                                                public ::testing::WithParamInterface<MessageReply> {};

TEST_P(TermSignalWithAChangeThatCannotBeStored, KeepsItForTheNextStart) {
    const QString id = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"张三"});
    db.Exec(db.DbPath(), "CREATE TRIGGER refuse BEFORE UPDATE ON 列表 "
                         "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
    const auto grooms = [&] {
        QStringList both;
        for (const QString& path : {db.DbPath(), db.MirrorPath()})
            both += db.Column(path, "SELECT * FROM 列表 WHERE 编号 = ?", "新郎姓名", {id});
        return both;
    };
    RunLoggedIn([&] {
        TypeAtTheEndOfTheFirstGroom("X");
        ::kill(::getpid(), SIGTERM);
    });
    ForgetTheEnd();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(grooms(), (QStringList{"张三", "张三"}));
    ASSERT_NO_FATAL_FAILURE(ExpectKeptPrivately("张三X"));
    const QString kept = UnsavedChangeFile::Path();

    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        db.Exec(path, "DROP TRIGGER IF EXISTS refuse");
    // The process would end here; its window must not stand in for the next start's.
    window.hide();
    CMainDlg next;
    next.SetStartPictureTime(50);
    messages.replies = {GetParam()};
    RunLoggedIn(next, [] { ::kill(::getpid(), SIGTERM); });
    ForgetTheEnd();
    const QString question = QString("上次退出时有一项修改未能保存（编号 %1）。\r\n"
                                     "是否现在保存?选\"取消\"将放弃这项修改。")
                                 .arg(id);
    const Message offer{question, ProgramInfo::ProgramName(), MessageButtons::OkCancel, MessageIcon::None};
    EXPECT_EQ(messages.messages, QList<Message>{offer});
    const QString groom = GetParam() == MessageReply::Ok ? "张三X" : "张三";
    EXPECT_EQ(grooms(), (QStringList{groom, groom}));
    EXPECT_FALSE(QFile::exists(kept));
}

INSTANTIATE_TEST_SUITE_P(Replies, TermSignalWithAChangeThatCannotBeStored,
                         ::testing::Values(MessageReply::Ok, MessageReply::Cancel), [](const auto& info) {
                             return std::string(info.param == MessageReply::Ok ? "Stored" : "Discarded");
                         });

TEST_F(MainDlgTest, ATermSignalDuringTheLoginEndsTheProgram) {
    WhenModal<CLoginDlg>([](CLoginDlg*) { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(window.DoModal(), QDialog::Rejected);
    ForgetTheEnd();
    EXPECT_FALSE(window.isVisible());
}

// Every later step would fail and say so again, and no login could succeed.
TEST_F(MainDlgTest, WithoutADatabaseItSaysSoOnceAndEnds) {
    QFile::remove(db.DbPath());
    // A watch that ends with the test: an answer still waiting for a login would act on a later
    // test's.
    StartWindowsEnder ender;
    EXPECT_EQ(window.DoModal(), QDialog::Rejected);
    EXPECT_EQ(messages.Texts(), QStringList{"没有找到数据库!"});
    EXPECT_FALSE(ender.shown.contains("login"));
    EXPECT_FALSE(window.isVisible());
}

// The database gone while the user logged in (a removed drive): the open after the login says so
// once and the program ends, as it does without a database at the start.
TEST_F(MainDlgTest, ADatabaseGoneDuringTheLoginIsReportedOnceAndEnds) {
    WhenModal<CLoginDlg>([&](CLoginDlg* login) {
        LogIn(login, "admin", "secret");
        QFile::remove(db.DbPath());
    });
    // Ends a window that came up all the same, so the test fails instead of waiting.
    QTimer::singleShot(0, [] { WhenModal<CMainDlg>([](CMainDlg* up) { up->done(QDialog::Accepted); }); });
    EXPECT_EQ(window.DoModal(), QDialog::Rejected);
    EXPECT_EQ(messages.Texts(), QStringList{"没有找到数据库!"});
    EXPECT_FALSE(window.isVisible());
}

TEST(AboutDlg, ShowsTheLogoOfTheLook) {
    for (bool key : {true, false}) {
        CAboutDlg about(key);
        about.show();
        EXPECT_EQ(about.windowTitle(), "关于 Lumestra");
        EXPECT_EQ(about.m_logoLight->isVisible(), key);
        EXPECT_EQ(about.m_logoGrey->isVisible(), !key);
        about.findChild<QPushButton*>("IDOK")->click();
        EXPECT_FALSE(about.isVisible());
    }
}

// The start picture and the About box name the same studio: each of its contacts in both.
TEST(StudioIdentity, TheStartPictureAndTheAboutBoxNameTheSameStudio) {
    const auto texts = [](const QWidget& window) {
        QString all;
        for (const QLabel* label : window.findChildren<QLabel*>())
            all += label->text() + "\n";
        return all;
    };
    const CStartDlg start;
    const CAboutDlg about(true);
    for (const QString& contact :
         {StudioIdentity::Maker(), StudioIdentity::Phone(), StudioIdentity::Website()}) {
        EXPECT_TRUE(texts(start).contains(contact)) << contact.toStdString();
        EXPECT_TRUE(texts(about).contains(contact)) << contact.toStdString();
    }
    // No other telephone number or web address in either.
    const QRegularExpression contacts(R"(\d{3,4}-\d{3,4}-?\s?\d{3,4}|www\.[\w.-]+)");
    for (const QString& text : {texts(start), texts(about)})
        for (const QRegularExpressionMatch& match : contacts.globalMatch(text))
            EXPECT_TRUE(match.captured() == StudioIdentity::Phone() ||
                        match.captured() == StudioIdentity::Website())
                << match.captured().toStdString();
}

TEST(StartDlg, ShowsThePictureCentredAndIgnoresEscAndClicks) {
    CStartDlg start(300);
    bool stillUp = false;
    QTimer::singleShot(50, [&] {
        QTest::keyClick(&start, Qt::Key_Escape);
        QTest::mouseClick(&start, Qt::LeftButton);
        stillUp = start.isVisible();
        EXPECT_EQ(start.size(), QSize(400, 265));
        EXPECT_EQ(start.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    });
    start.exec();
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(CStartDlg::kDisplayMs, 5000);
}

TEST(StartDlg, EnterEndsThePictureAsItsOk) {
    CStartDlg start(3000);
    QTimer::singleShot(50, &start, [&] { QTest::keyClick(&start, Qt::Key_Return); });
    EXPECT_EQ(start.exec(), QDialog::Accepted) << "the timer ends it as cancelled";
}

// A coarse timer lets five seconds run 4.75 to 5.25 seconds.
TEST(StartDlg, IsTimedByAPreciseTimerOfFiveSeconds) {
    CStartDlg start;
    start.show();
    const auto* timer = start.findChild<QTimer*>("m_timer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
}

} // namespace
