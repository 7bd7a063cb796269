#include "app/MainDlg.h"
#include "autobackup/AutoBackup.h"
#include "history/EntryTable.h"
#include "history/HistoryDlg.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "reports/widgets/ReportDlg.h"
#include "settings/SettingsDlg.h"
#include "db/core/CustomerTable.h"
#include "db/server/ServerSchema.h"
#include "support/EngineDatabase.h"
#include "support/Files.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PgTestServer.h"
#include "support/ScopedEnvironment.h"
#include "support/ServerLogin.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"
#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>

namespace {

// What a user of each role finds in the main window.
struct RoleView {
    Role role;
    QStringList menus; // the visible items of the menu bar, each menu's name then its items
    bool amountsShown; // the amount fields in the list, the editor, the queries
};

// The visible menus and items, without the sort menu's items but with the amounts' one.
QStringList VisibleMenus(QMenuBar* bar) {
    QStringList items;
    for (QAction* menu : bar->actions()) {
        if (!menu->isVisible())
            continue;
        items.append(menu->text());
        for (QAction* item : menu->menu()->actions())
            if (item->isVisible() && !item->isSeparator() &&
                (menu->text() != "排序(&O)" || item->text() == "套系金额"))
                items.append(item->text());
    }
    return items;
}

std::string TestName(Role role) {
    const char* const names[] = {"Owner", "Manager", "Receptionist"};
    return names[int(role)];
}

class RoleWindowTest : public ::testing::TestWithParam<RoleView> {
  protected:
    void SetUp() override {
        db.AddRecord(db.DbPath(), {"新郎姓名", "套系金额", "前后期消费总额"}, {"张伟", "8800", "12000"});
        ASSERT_TRUE(ShowAfterLogin(window));
        window.ApplyRole(GetParam().role);
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_P(RoleWindowTest, MenusAndFields) {
    const RoleView& view = GetParam();
    EXPECT_EQ(VisibleMenus(window.MenuBar()), view.menus);
    for (const auto column : {CustomerTable::COL_PACKAGE_PRICE, CustomerTable::COL_TOTAL_SPENDING})
        EXPECT_EQ(window.List()->isColumnHidden(column), !view.amountsShown) << column;
    window.List()->SelectOnly(0);
    window.RefreshPanelsFromSelection();
    for (const char* name : {"m_editPackagePrice", "m_labelPackagePrice", "m_editTotalSpending"})
        EXPECT_EQ(window.RecordPanel()->findChild<QWidget*>(name)->isVisible(), view.amountsShown) << name;
    auto* fields = window.FindPanel()->findChild<QComboBox*>("m_comboField");
    EXPECT_EQ(fields->findText("套系金额") >= 0, view.amountsShown);
    EXPECT_EQ(fields->findText("前后期消费总额") >= 0, view.amountsShown);
}

// Every role opens the report window, one for the main window, with the amounts its role sees.
TEST_P(RoleWindowTest, EveryRoleOpensOneReportWindow) {
    window.OnCommand(CMainDlg::ID_REPORTS);
    ReportDlg* reports = window.Reports();
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(reports->isVisible());
    QSignalSpy read(reports, &ReportDlg::ReadEnded);
    ASSERT_TRUE(!read.isEmpty() || read.wait(60000));
    ASSERT_NE(reports->Report(), nullptr);
    EXPECT_EQ(reports->Report()->Request().amounts, GetParam().amountsShown);
    window.OnCommand(CMainDlg::ID_REPORTS);
    EXPECT_EQ(window.Reports(), reports);
    EXPECT_EQ(window.findChildren<ReportDlg*>().size(), 1);
    reports->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.Reports(), nullptr);
}

// The history leaves out the changes of the amounts for whom the amounts are hidden.
TEST_P(RoleWindowTest, TheHistoryShowsTheAmountsOnlyToWhoSeesThem) {
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        db.Exec(path, "INSERT INTO 修改历史 (记录编号, 字段, 旧内容, 新内容) VALUES (1, '新郎姓名', '', '张伟'), "
                      "(1, '套系金额', '0', '8800')");
    window.List()->SelectOnly(0);
    QStringList changed;
    WhenModal<CHistoryDlg>([&](CHistoryDlg* history) {
        for (int row = 0; row < history->Entries()->rowCount(); ++row)
            changed.append(history->Entries()->item(row, 6)->text());
        history->reject();
    });
    window.OnCommand(CMainDlg::ID_HISTORY);
    EXPECT_EQ(changed, GetParam().amountsShown ? QStringList({"8800", "张伟"}) : QStringList{"张伟"});
}

// The settings dialog offers a manager the pages of the name lists alone.
TEST_P(RoleWindowTest, TheSettingsDialogHasATabForEachPageTheRoleMayUse) {
    if (GetParam().role == Role::Receptionist)
        GTEST_SKIP() << "a receptionist opens no settings";
    QStringList tabs;
    WhenModal<CSettingsDlg>([&](CSettingsDlg* settings) {
        for (int i = 0; i < settings->m_tab->count(); ++i)
            if (settings->m_tab->isTabVisible(i))
                tabs.append(settings->m_tab->tabText(i));
        settings->reject();
    });
    window.OnCommand(CMainDlg::ID_SETTINGS_PACKAGES);
    EXPECT_EQ(tabs, GetParam().role == Role::Owner
                        ? (QStringList{"接待小姐", "套系名称", "用户管理", "系统参数", "跟进提醒"})
                        : (QStringList{"接待小姐", "套系名称", "跟进提醒"}));
}

// The Delete key leads to the same command as the menu: refused, nothing is asked or deleted.
TEST_P(RoleWindowTest, DeletingRecordsAsTheRoleAllows) {
    const bool allowed = GetParam().role != Role::Receptionist;
    window.List()->SelectOnly(0);
    messages.replies = {MessageReply::Ok};
    window.OnCommand(CMainDlg::ID_DELETE);
    EXPECT_EQ(messages.messages.size(), allowed ? 1 : 0);
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表", "新郎姓名").size(), allowed ? 0 : 1);
}

// The search shows a hidden field empty; a save of such a row leaves the stored amount alone, where
// a user who sees the field stores what it shows.
TEST_P(RoleWindowTest, ASaveNeverWritesAHiddenAmount) {
    window.List()->SetItemText(0, CustomerTable::COL_PACKAGE_PRICE, "");
    window.RecordPanel()->findChild<QCheckBox*>("m_checkAllowEdit")->click();
    window.List()->SelectOnly(0);
    window.RefreshPanelsFromSelection();
    auto* groom = window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName");
    groom->setFocus();
    groom->end(false);
    Type(groom, "伟");
    window.RecordPanel()->SaveRecord();
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表", "新郎姓名"), QStringList{"张伟伟"});
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表", "套系金额"),
              QStringList{GetParam().amountsShown ? "0" : "8800"});
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 列表", "套系金额"),
              QStringList{GetParam().amountsShown ? "0" : "8800"});
}

// Runs the window's whole session: the start, the login of admin, `inWindow` once the window is up,
// and the end the user confirms.
void RunSession(CMainDlg& window, MessageRecorder& messages, const std::function<void()>& inWindow) {
    window.SetStartPictureTime(50);
    WhenModal<CLoginDlg>([](CLoginDlg* login) {
        QTest::keyClicks(login->findChild<QLineEdit*>("m_editUser"), "admin");
        QTest::keyClicks(login->findChild<QLineEdit*>("m_editPassword"), "secret");
        login->findChild<QPushButton*>("m_buttonLogin")->click();
    });
    QTimer::singleShot(0, [&] {
        WhenModal<CMainDlg>([&](CMainDlg*) {
            inWindow();
            messages.replies = {MessageReply::Ok};
            window.OnCommand(CMainDlg::ID_CLOSE);
        });
    });
    window.DoModal();
}

// The role stored for the user who logs in rules the window; the login's own server rights do not
// limit a desk on a file.
TEST(RoleAtLogin, TheRoleOfTheUserWhoLoggedInRulesTheWindow) {
    TestDatabase db;
    db.Exec(db.DbPath(), "INSERT INTO 用户角色 (用户名, 角色) VALUES ('admin', '经理')");
    MessageRecorder messages;
    CMainDlg window;
    std::optional<Role> role;
    RunSession(window, messages, [&] { role = window.CurrentRole(); });
    EXPECT_EQ(role, Role::Manager);
    EXPECT_FALSE(VisibleMenus(window.MenuBar()).contains("用户管理(&U)"));
}

struct LesserLogin {
    QString groupRole;
    Role role;          // what the window works as, whatever the user's own role
    QString amountShown; // the list's 套系金额 of a record that has 8800
};

void PrintTo(const LesserLogin& login, std::ostream* os) {
    *os << TestName(login.role);
}

class LesserLoginTest : public ::testing::TestWithParam<LesserLogin> {};

// A desk on a manager's or receptionist's login goes through its whole start, list and end without
// the server refusing it anything: it never touches what the login may not, and writes no
// automatic backup nor restore point, which could hold only what the login may read.
TEST_P(LesserLoginTest, StartsWithoutARefusalOfTheServer) {
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    server.AddRecord({"新郎姓名", "套系金额"}, {"张伟", "8800"});
    const ServerLogin login(server, GetParam().groupRole);
    const ScopedEnvironment url("LUMESTRA_DB_URL", login.Text().toUtf8());
    const ScopedEnvironment password("PGPASSWORD", ServerLogin::kPassword);
    MessageRecorder messages;
    CMainDlg window;
    std::optional<Role> role;
    QStringList listed;
    bool backingUp = true;
    bool restorePoint = true;
    QString backupStatus = "?";
    RunSession(window, messages, [&] {
        role = window.CurrentRole();
        listed = {window.List()->GetItemText(0, CustomerTable::COL_GROOM),
                  window.List()->GetItemText(0, CustomerTable::COL_PACKAGE_PRICE)};
        backingUp = window.AutomaticBackups()->Running();
        restorePoint = window.AutomaticBackups()->TakeRestorePoint("合并前");
        backupStatus = window.findChild<QLabel*>("m_backupStatus")->text();
    });
    EXPECT_EQ(role, GetParam().role);
    EXPECT_EQ(listed, (QStringList{"张伟", GetParam().amountShown}));
    EXPECT_FALSE(backingUp);
    EXPECT_FALSE(restorePoint);
    EXPECT_EQ(backupStatus.toStdString(), "") << "no alarm about backups this desk does not make";
    EXPECT_EQ(messages.Texts(), QStringList{"是否真想退出？"}) << "only the question on leaving";
    EXPECT_TRUE(FolderEntries(server.Files().ProgramDir() + "/backups").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Logins, LesserLoginTest,
                         ::testing::Values(LesserLogin{ServerSchema::kManagersRole, Role::Manager, "8800"},
                                           LesserLogin{ServerSchema::kReceptionistsRole, Role::Receptionist, ""}),
                         [](const auto& info) { return TestName(info.param.role); });

// Each attempt that the database answered and the end of the session are logged, in the file and
// its mirror alike.
TEST(SignInLogOfTheWindow, LogsEachLoginAttemptAndTheLogout) {
    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
    window.SetStartPictureTime(50);
    WhenModal<CLoginDlg>([](CLoginDlg* login) {
        auto* password = login->findChild<QLineEdit*>("m_editPassword");
        QTest::keyClicks(login->findChild<QLineEdit*>("m_editUser"), "admin");
        QTest::keyClicks(password, "wrong");
        login->findChild<QPushButton*>("m_buttonLogin")->click();
        password->clear();
        QTest::keyClicks(password, "secret");
        login->findChild<QPushButton*>("m_buttonLogin")->click();
    });
    QTimer::singleShot(0, [&] {
        WhenModal<CMainDlg>([&](CMainDlg*) {
            messages.replies = {MessageReply::Ok};
            window.OnCommand(CMainDlg::ID_CLOSE);
        });
    });
    window.DoModal();
    const QString log = "SELECT * FROM 登录记录 ORDER BY 编号";
    for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
        EXPECT_EQ(db.Column(path, log, "用户名"), (QStringList{"admin", "admin", "admin"}));
        EXPECT_EQ(db.Column(path, log, "动作"), (QStringList{"登录", "登录", "退出"}));
        EXPECT_EQ(db.Column(path, log, "成功"), (QStringList{"0", "1", "1"}));
        EXPECT_EQ(db.Column(path, log, "计算机").value(0), QSysInfo::machineHostName());
    }
}

const QStringList kOwnerMenus = {
    "文件(&F)",       "备份数据库(&B)",   "从备份还原(&R)",   "导出...",        "导入客户资料...", "撤销导入",
    "关闭(&C)",       "打印(&U)",
    "打印家庭地址(&P)", "编辑(&E)",         "删除选定记录(&D)", "插入记录(&I)",   "历史...",
    "回收站...",      "合并...",          "排序(&O)",         "套系金额",       "报表(&R)",
    "统计报表...",    "设置(&S)",
    "接待小姐管理(&J)", "套系名称(&T)",     "用户管理(&U)",     "系统参数设置(&X)", "帮助(&H)",
    "帮助主题(&H)",   "关于本软件(&A)"};
const QStringList kManagerMenus = {
    "文件(&F)",       "备份数据库(&B)", "导出...",          "导入客户资料...", "撤销导入",        "关闭(&C)",
    "打印(&U)",       "打印家庭地址(&P)",
    "编辑(&E)",       "删除选定记录(&D)", "插入记录(&I)",     "历史...",      "回收站...",
    "合并...",        "排序(&O)",       "套系金额",         "报表(&R)",     "统计报表...",
    "设置(&S)",       "接待小姐管理(&J)",
    "套系名称(&T)",   "帮助(&H)",       "帮助主题(&H)",     "关于本软件(&A)"};
// A receptionist deletes nothing (no trash, no merge, no import, which may merge, nor its undoing) and
// takes no records out (no backup, no export).
const QStringList kReceptionistMenus = {"文件(&F)", "关闭(&C)", "打印(&U)",     "打印家庭地址(&P)", "编辑(&E)",
                                        "插入记录(&I)", "历史...", "排序(&O)", "报表(&R)",
                                        "统计报表...",  "帮助(&H)",
                                        "帮助主题(&H)", "关于本软件(&A)"};

INSTANTIATE_TEST_SUITE_P(Roles, RoleWindowTest,
                         ::testing::Values(RoleView{Role::Owner, kOwnerMenus, true},
                                           RoleView{Role::Manager, kManagerMenus, true},
                                           RoleView{Role::Receptionist, kReceptionistMenus, false}),
                         [](const auto& info) { return TestName(info.param.role); });

} // namespace
