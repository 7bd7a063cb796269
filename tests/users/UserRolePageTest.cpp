#include "common/core/ProgramInfo.h"
#include "db/core/SideTables.h"
#include "support/ListPageTest.h"
#include "support/ModalHelper.h"
#include "users/SignInLogDlg.h"
#include "users/UserPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>

namespace {

const QString kRoles = "SELECT * FROM 用户角色 ORDER BY 用户名";

Message Plain(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

// The user page with admin (an owner, having no role row) and 李四, on a database with a mirror.
class UserRolePageTest : public ListPageTest {
  protected:
    void SetUp() override {
        ExecBoth("INSERT INTO admin (用户名, 密码) VALUES (?, '-')", {"李四"});
        Show(std::make_unique<CUserPage>(&changed, &connection), "m_listUsers");
        role = page->findChild<QComboBox*>("m_comboRole");
        ASSERT_NE(role, nullptr);
    }
    // Steps the role box to `name` with the arrow keys, as a user would.
    void Choose(const QString& name) {
        const int target = role->findText(name);
        while (role->currentIndex() != target && !HasFailure()) {
            const int before = role->currentIndex();
            QTest::keyClick(role, before < target ? Qt::Key_Down : Qt::Key_Up);
            if (role->currentIndex() == before)
                break; // refused: the box went back
        }
    }
    // "user=role" for every role row, in the main file and in the mirror alike.
    QStringList StoredRoles() const {
        QStringList rows;
        for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
            const QStringList users = db.Column(path, kRoles, "用户名");
            const QStringList roles = db.Column(path, kRoles, "角色");
            QStringList these;
            for (qsizetype i = 0; i < users.size(); ++i)
                these.append(users[i] + "=" + roles.value(i));
            if (path == db.DbPath())
                rows = these;
            else
                EXPECT_EQ(these, rows) << "the mirror";
        }
        return rows;
    }

    QComboBox* role = nullptr;
};

TEST_F(UserRolePageTest, ShowsAndStoresTheSelectedUsersRole) {
    EXPECT_FALSE(role->isEnabled());
    Select("李四");
    EXPECT_EQ(role->currentText(), "店主");
    Choose("前台");
    EXPECT_EQ(StoredRoles(), QStringList{"李四=前台"});
    Select("admin");
    EXPECT_EQ(role->currentText(), "店主");
    Select("李四");
    EXPECT_EQ(role->currentText(), "前台");
    // An owner has no row, so that a user without one stays an owner.
    Choose("店主");
    EXPECT_EQ(StoredRoles(), QStringList{});
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(UserRolePageTest, TheLastOwnerCannotBeDemoted) {
    Select("李四");
    Choose("经理");
    Select("admin");
    Choose("经理");
    EXPECT_EQ(messages.messages, QList<Message>{Plain("你需要保留至少一个店主！")});
    EXPECT_EQ(role->currentText(), "店主");
    EXPECT_EQ(StoredRoles(), QStringList{"李四=经理"});
}

TEST_F(UserRolePageTest, TheLastOwnerCannotBeDeletedWhileAnotherUserIsNoOwner) {
    Select("李四");
    Choose("前台");
    Select("admin");
    Click("m_buttonDelete");
    EXPECT_EQ(messages.messages, QList<Message>{Plain("你需要保留至少一个店主！")});
    EXPECT_EQ(Listed(), (QStringList{"李四", "admin"}));
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM admin", "用户名"), (QStringList{"admin", "李四"}));
}

// A user who goes takes the role row along: a new user of the same name starts as an owner.
TEST_F(UserRolePageTest, DeletingAUserRemovesItsRole) {
    Select("李四");
    Choose("前台");
    messages.replies = {MessageReply::Ok};
    Click("m_buttonDelete");
    EXPECT_EQ(Listed(), QStringList{"admin"});
    EXPECT_EQ(StoredRoles(), QStringList{});
}

} // namespace

namespace {

// The owner's look at the log: the newest thousand entries, newest first, with their outcome.
TEST_F(UserRolePageTest, TheSignInLogShowsTheNewestThousandNewestFirst) {
    db.Exec(db.DbPath(), R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1002)
INSERT INTO 登录记录 (用户名, 计算机, 时间, 动作, 成功)
SELECT '用户' || i, 'desk', i, CASE i % 2 WHEN 1 THEN '登录' ELSE '退出' END, i <> 1002 FROM n)");
    QTableWidget* table = nullptr;
    WhenModal<SignInLogDlg>([&](SignInLogDlg* dialog) {
        auto* shown = dialog->findChild<QTableWidget*>("m_tableLog");
        if (shown->rowCount() == 1000) {
            table = shown;
            const QStringList first = {shown->item(0, 0)->text(), shown->item(0, 1)->text(),
                                       shown->item(0, 2)->text(), shown->item(0, 3)->text(),
                                       shown->item(0, 4)->text()};
            EXPECT_EQ(first, (QStringList{"1002", "用户1002", "desk", "退出", "失败"}));
            EXPECT_EQ(shown->item(999, 1)->text(), "用户3");
            EXPECT_EQ(shown->item(999, 4)->text(), "成功");
        }
        dialog->reject();
    });
    Click("m_buttonSignInLog");
    EXPECT_NE(table, nullptr);
}

} // namespace
