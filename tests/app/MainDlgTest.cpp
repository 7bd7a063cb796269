#include "app/MainDlg.h"
#include "app/AboutDlg.h"
#include "app/MainLayout.h"
#include "app/StartDlg.h"
#include "common/MessageService.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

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
    int RunLoggedIn(std::function<void()> whileUp) {
        WhenModal<CLoginDlg>([](CLoginDlg* login) { LogIn(login, "admin", "secret"); });
        QTimer::singleShot(0, [this, whileUp] { WhenModal<CMainDlg>([whileUp](CMainDlg*) { whileUp(); }); });
        return window.DoModal();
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
        EXPECT_EQ(window.m_db.m_dbOpen, 1);
        EXPECT_EQ(window.m_db.m_mirrorPath, db.MirrorPath());
        EXPECT_EQ(window.m_db.GetRecordCount(), 3);
        EXPECT_EQ(window.m_tab->tabText(0), "添加/修改");
        EXPECT_EQ(window.m_tab->tabText(1), "查询");
        EXPECT_TRUE(window.m_recordPanel->isVisible());
        EXPECT_FALSE(window.m_findPanel->isVisible());
        checked = true;
        Close(MessageReply::Ok);
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages.messages.isEmpty() == false);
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
    EXPECT_EQ(window.m_recordPanel, nullptr); // the panels go with the confirmation
}

TEST_F(MainDlgTest, ListColumnsAndMenus) {
    window.CreateControls();
    const QStringList captions = {
        "先生姓名", "小姐姓名", "联系电话", "家庭地址", "佳期",           "拍摄时间", "接待小姐", "生日",
        "套系金额", "套系名称", "套系内容", "编号",     "前后期消费总额", "vip",      "预约时间", "满意度"};
    const int widths[] = {70, 70, 100, 100, 100, 100, 70, 50, 70, 70, 70, 0, 70, 60, 80, 60};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(window.m_list->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        if (c != CRecordList::kIdColumn) {
            EXPECT_EQ(window.m_list->columnWidth(c), widths[c]) << c;
        }
    }
    EXPECT_TRUE(window.m_list->isColumnHidden(CRecordList::kIdColumn));

    QStringList items;
    for (QAction* menu : window.m_menuBar->actions()) {
        items.append(menu->text());
        for (QAction* item : menu->menu()->actions())
            items.append(item->isSeparator() ? "-" : item->text() + "=" + item->data().toString());
    }
    EXPECT_EQ(items, (QStringList{"文件(&F)",
                                  "备份数据库(&B)=32780",
                                  "从备份还原(&R)=32781",
                                  "-",
                                  "关闭(&C)=32779",
                                  "打印(&U)",
                                  "打印家庭地址(&P)=32789",
                                  "编辑(&E)",
                                  "删除选定记录(&D)=32776",
                                  "插入记录(&I)=32795",
                                  "排序(&F)",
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
                                  "设置(&S)",
                                  "接待小姐管理(&J)=32771",
                                  "套系名称(&T)=32782",
                                  "用户管理(&U)=32772",
                                  "系统参数设置(&X)=32773",
                                  "帮助(&H)",
                                  "帮助主题(&H)=32777",
                                  "关于本软件(&A)=32778"}));
}

TEST_F(MainDlgTest, ResizingLaysOutOnlyAfterTheFirstPaint) {
    window.CreateControls();
    const QRect templateList = window.m_list->geometry();
    window.resize(900, 650);
    EXPECT_EQ(window.m_list->geometry(), templateList);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.m_layoutReady, 1);
    window.resize(1000, 760);
    const int menu = window.m_menuBar->sizeHint().height();
    const MainLayout expected = ComputeMainLayout(QSize(1000, 760 - menu), QSize(674, 80));
    EXPECT_EQ(window.m_list->geometry(), expected.list.translated(0, menu));
    EXPECT_EQ(window.m_tab->geometry(), expected.tab.translated(0, menu));
    EXPECT_EQ(window.m_bannerLight->geometry(), expected.banner.translated(0, menu));
    window.hide();
}

class UrlRecorder : public QObject {
    Q_OBJECT
  public slots:
    void Open(const QUrl& url) { urls.append(url); }

  public:
    QList<QUrl> urls;
};

TEST_F(MainDlgTest, HelpOpensTheHelpPageOfTheProgramFolder) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    window.OnCommand(CMainDlg::ID_HELP);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), db.ProgramDir() + "/help/readme.htm");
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

} // namespace

#include "MainDlgTest.moc"
