#include "app/MainDlg.h"
#include "common/core/MessageService.h"
#include "query/FindPanel.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "settings/SettingsDlg.h"
#include "support/CopyDialogWatcher.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PromptScript.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

// The main window after the login, with its mirror; the settings commands are chosen from it.
class SettingsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.AddRecord(db.DbPath(), {"新郎姓名"}, {"甲"});
        ASSERT_TRUE(ShowAfterLogin(window));
        // A record that reaches the list only when the list is filled again.
        db.AddRecord(db.DbPath(), {"新郎姓名"}, {"乙"});
    }
    // Chooses a settings command and acts on the dialog while it is up; the dialog is closed with
    // Esc afterwards.
    void RunSettings(int command, const std::function<void(CSettingsDlg*)>& act) {
        WhenModal<CSettingsDlg>([act](CSettingsDlg* dialog) {
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->m_pagesPlaced == 1; }, 5000));
            act(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        window.OnCommand(command);
    }
    static void Click(CSettingsDlg* dialog, int page, const char* button) {
        QTest::mouseClick(dialog->Page(page)->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QStringList Receptionists() const {
        auto* combo = window.RecordPanel()->findChild<QComboBox*>("m_comboReceptionist");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }
    bool Reloaded() const { return window.List()->GetItemCount() == 2; }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

struct CommandCase {
    const char* name;
    int command;
    int page;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsCommand : public SettingsCommandTest, public ::testing::WithParamInterface<CommandCase> {};

// Only looking changes nothing, so nothing is reloaded; the connection is open again afterwards.
TEST_P(SettingsCommand, OpensTheDialogOnItsPage) {
    int shownPage = -1;
    RunSettings(GetParam().command, [&](CSettingsDlg* dialog) {
        shownPage = dialog->m_tab->currentIndex();
        EXPECT_TRUE(dialog->Page(GetParam().page)->isVisible());
    });
    EXPECT_EQ(shownPage, GetParam().page);
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(window.Database().DbOpen(), 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Menu, SettingsCommand,
                         ::testing::Values(CommandCase{"Receptionists", CMainDlg::ID_SETTINGS_RECEPTIONISTS,
                                                       0},
                                           CommandCase{"Packages", CMainDlg::ID_SETTINGS_PACKAGES, 1},
                                           CommandCase{"Users", CMainDlg::ID_SETTINGS_USERS, 2},
                                           CommandCase{"System", CMainDlg::ID_SETTINGS_SYSTEM, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reload also ends a search within results: the reopened database may hold other records.
TEST_F(SettingsCommandTest, ANewReceptionistReachesTheEditorsChoicesAfterTheDialog) {
    auto* within = window.FindPanel()->findChild<QCheckBox*>("m_chkWithin");
    window.FindPanel()->EnableWithinResults(true);
    within->setChecked(true);
    RunSettings(CMainDlg::ID_SETTINGS_RECEPTIONISTS, [&](CSettingsDlg* dialog) {
        PromptScript prompts{{"新小姐"}, {"再一个"}};
        Click(dialog, 0, "m_buttonAdd");
        Click(dialog, 0, "m_buttonAdd");
        EXPECT_FALSE(Receptionists().contains("新小姐"));
    });
    EXPECT_TRUE(Receptionists().contains("新小姐"));
    EXPECT_TRUE(Receptionists().contains("再一个"));
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(within->isEnabled());
    EXPECT_FALSE(within->isChecked());
    EXPECT_EQ(window.Database().MirrorPath(), db.MirrorPath());
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 接待小姐", "小姐名字"),
              (QStringList{"王小姐", "新小姐", "再一个"}));
}

// Users need no reload: the list keeps what it showed.
TEST_F(SettingsCommandTest, AddingAUserReloadsNothing) {
    RunSettings(CMainDlg::ID_SETTINGS_USERS, [&](CSettingsDlg* dialog) {
        PromptScript prompts{{"新用户", "pw"}};
        Click(dialog, 2, "m_buttonAdd");
    });
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM admin", "用户名"), (QStringList{"admin", "新用户"}));
    EXPECT_FALSE(Reloaded());
}

// The mirror moves to a new folder, and the next new record reaches it there.
TEST_F(SettingsCommandTest, TheMovedMirrorTakesTheNextEdit) {
    QTemporaryDir other;
    RunSettings(CMainDlg::ID_SETTINGS_SYSTEM, [&](CSettingsDlg* dialog) {
        dialog->Page(3)->findChild<QLineEdit*>("m_editFolder")->setText(other.path());
        Click(dialog, 3, "m_buttonSave");
    });
    const QString mirror = other.path() + "/资料同步.gmd";
    EXPECT_EQ(messages.Texts(), QStringList{"已经成功保存设置！"});
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(window.Database().MirrorPath(), mirror);
    window.OnCommand(CMainDlg::ID_INSERT);
    const QString query = "SELECT * FROM 列表 ORDER BY 编号";
    EXPECT_EQ(db.Column(mirror, query, "编号"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(db.Column(mirror, query, "编号"), db.Column(db.DbPath(), query, "编号"));
}

// The save makes the new mirror; the reload after the dialog finds it in step and keeps the very
// file the save made, which holds what the database holds.
TEST_F(SettingsCommandTest, TheMovedMirrorIsCopiedOnce) {
    QTemporaryDir other;
    const QString mirror = other.path() + "/资料同步.gmd";
    const auto inode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    };
    ino_t savedMirror = 0;
    CopyDialogWatcher copies;
    RunSettings(CMainDlg::ID_SETTINGS_SYSTEM, [&](CSettingsDlg* dialog) {
        dialog->Page(3)->findChild<QLineEdit*>("m_editFolder")->setText(other.path());
        Click(dialog, 3, "m_buttonSave");
        savedMirror = inode(mirror);
    });
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(copies.labels, QStringList{"正在创建同步数据库..."});
    EXPECT_NE(savedMirror, ino_t{0});
    EXPECT_EQ(inode(mirror), savedMirror);
    const QString query = "SELECT * FROM 列表 ORDER BY 编号";
    EXPECT_EQ(db.Column(mirror, query, "新郎姓名"), (QStringList{"甲", "乙"}));
    EXPECT_EQ(db.Column(db.DbPath(), query, "新郎姓名"), (QStringList{"甲", "乙"}));
    EXPECT_EQ(db.Column(mirror, "SELECT * FROM 系统设置", "同步数据库path"), QStringList{other.path() + "/"});
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 系统设置", "同步数据库path"),
              QStringList{other.path() + "/"});
    EXPECT_EQ(window.Database().MirrorInStep(), mirror);
}

} // namespace
