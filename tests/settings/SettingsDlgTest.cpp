/*
 * Tests CSettingsDlg on a database with a mirror. The fixture copies the main file to the mirror,
 * points the connection at it and builds the dialog with a change counter preset to 7. Tests call
 * OnInitDialog to build the tab pages, then ShowAndPaint to wait until m_pagesPlaced reaches 1
 * after the first paint, since pages get their final geometry only then. Checks cover the tab
 * captions, which page is visible, the page rectangles, the keys that close the dialog and when
 * the counter becomes 1.
 */
#include "settings/SettingsDlg.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "support/MessageRecorder.h"
#include "support/PromptScript.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The settings dialog on a database with a mirror, the connection closed as the main window
// leaves it.
class SettingsDlgTest : public ::testing::Test {
  protected:
    SettingsDlgTest() {
        // The mirror is filled from the main file first, so both hold the same tables.
        db.CopyToMirror();
        connection.SetMirrorPath(db.MirrorPath());
    }
    // Shows the built dialog and waits for its first paint.
    void ShowAndPaint() {
        dialog.show();
        // m_pagesPlaced turns from 0 to 1 on the first paint. A failed wait ends only this helper.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_pagesPlaced == 1; }, 5000));
    }
    // One flag per page, in page index order.
    QList<bool> Visible() const {
        QList<bool> visible;
        for (int i = 0; i < CSettingsDlg::PAGE_COUNT; ++i)
            visible.append(dialog.Page(i)->isVisible());
        return visible;
    }
    void Click(int page, const char* button) {
        QTest::mouseClick(dialog.Page(page)->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    TestDatabase db;
    MessageRecorder messages;
    WindowDb connection;
    // A nonzero start shows that OnInitDialog resets the counter.
    int changed = 7;
    // Declared last, so that changed and connection exist before the dialog takes their addresses.
    CSettingsDlg dialog{&changed, &connection};
};

TEST_F(SettingsDlgTest, BuildsThePagesHiddenAndClearsTheFlag) {
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), "系统参数设置");
    EXPECT_EQ(changed, 0);
    // OnInitDialog opens the connection that the fixture left closed.
    EXPECT_EQ(connection.DbOpen(), 1);
    EXPECT_EQ(connection.MirrorPath(), db.MirrorPath());
    ASSERT_EQ(dialog.m_tab->count(), CSettingsDlg::PAGE_COUNT);
    QStringList captions;
    for (int i = 0; i < CSettingsDlg::PAGE_COUNT; ++i) {
        captions.append(dialog.m_tab->tabText(i));
        EXPECT_TRUE(dialog.Page(i)->isHidden()) << i;
        EXPECT_EQ(dialog.Page(i)->parentWidget(), dialog.m_tab) << i;
    }
    EXPECT_EQ(captions, (QStringList{"接待小姐", "套系名称", "用户管理", "系统参数", "跟进提醒"}));
    // Moving the dialog before its first paint does not place the pages.
    dialog.move(40, 40);
    EXPECT_EQ(dialog.m_pagesPlaced, 0);
    EXPECT_NE(dialog.Page(0)->geometry(), CSettingsDlg::kPageRect);
}

struct InitialPageCase {
    const char* name;
    int page;
    const char* className;
};

void PrintTo(const InitialPageCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsInitialPage : public SettingsDlgTest, public ::testing::WithParamInterface<InitialPageCase> {};

TEST_P(SettingsInitialPage, ShowsItsPageFromTheFirstPaint) {
    // The initial page must be set before OnInitDialog for the first paint to show it.
    dialog.SetInitialPage(GetParam().page);
    dialog.OnInitDialog();
    ShowAndPaint();
    EXPECT_EQ(dialog.m_tab->currentIndex(), GetParam().page);
    QList<bool> expected(CSettingsDlg::PAGE_COUNT, false);
    expected[GetParam().page] = true;
    EXPECT_EQ(Visible(), expected);
    EXPECT_STREQ(dialog.Page(GetParam().page)->metaObject()->className(), GetParam().className);
    // Every page gets kPageRect at the first paint, the hidden pages included.
    for (int i = 0; i < CSettingsDlg::PAGE_COUNT; ++i)
        EXPECT_EQ(dialog.Page(i)->geometry(), CSettingsDlg::kPageRect) << i;
    // All the tabs show at once, without scroll buttons.
    EXPECT_GE(dialog.m_tab->tabBar()->width(), dialog.m_tab->tabBar()->sizeHint().width());
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsInitialPage,
                         ::testing::Values(InitialPageCase{"Receptionists", 0, "CReceptionistPage"},
                                           InitialPageCase{"Packages", 1, "CPackagePage"},
                                           InitialPageCase{"Users", 2, "CUserPage"},
                                           InitialPageCase{"System", 3, "CSystemParamPage"},
                                           InitialPageCase{"FollowUps", 4, "CFollowUpPage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDlgTest, ATabShowsItsPageInTheSamePlace) {
    dialog.OnInitDialog();
    ShowAndPaint();
    dialog.m_tab->setCurrentIndex(CSettingsDlg::PAGE_SYSTEM);
    // Exactly one page is visible after each tab change.
    EXPECT_EQ(Visible(), (QList<bool>{false, false, false, true, false}));
    dialog.m_tab->setCurrentIndex(CSettingsDlg::PAGE_PACKAGES);
    EXPECT_EQ(Visible(), (QList<bool>{false, true, false, false, false}));
    EXPECT_EQ(dialog.Page(CSettingsDlg::PAGE_PACKAGES)->geometry(), CSettingsDlg::kPageRect);
}

TEST_F(SettingsDlgTest, EnterDoesNothingEscCloses) {
    dialog.OnInitDialog();
    ShowAndPaint();
    dialog.Page(0)->findChild<QPushButton*>("m_buttonAdd")->setFocus();
    PromptScript prompts; // a prompt that came up would be cancelled and seen
    QTest::keyClick(dialog.Page(0)->findChild<QPushButton*>("m_buttonAdd"), Qt::Key_Return);
    // No prompt was seen, which proves neither Return on the focused Add button nor Enter on the
    // dialog ran that button.
    QTest::keyClick(&dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.seen.isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Esc rejects the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SettingsDlgTest, TheCloseBoxCloses) {
    dialog.OnInitDialog();
    ShowAndPaint();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

// The flag starts from 0 whatever the caller left in it, and only a page that stored a change
// sets it; users need no reload.
TEST_F(SettingsDlgTest, OnlyAStoredReceptionistOrPackageChangeSetsTheFlag) {
    dialog.OnInitDialog();
    ShowAndPaint();
    {
        // The user page takes a name and a password. The receptionist Add gets the name the
        // database already has, and the prompt that follows is cancelled.
        PromptScript prompts{{"新用户", "pw"}, {"王小姐"}, Cancelled()};
        Click(CSettingsDlg::PAGE_USERS, "m_buttonAdd");
        Click(CSettingsDlg::PAGE_RECEPTIONISTS, "m_buttonAdd");
    }
    // The new user is written to the mirror, yet the counter stays 0.
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM admin", "用户名"), (QStringList{"admin", "新用户"}));
    EXPECT_EQ(changed, 0);
    PromptScript prompts{{"新套系"}};
    Click(CSettingsDlg::PAGE_PACKAGES, "m_buttonAdd");
    EXPECT_EQ(changed, 1);
}

} // namespace
