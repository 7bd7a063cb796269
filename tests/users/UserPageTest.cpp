/*
 * Tests the user page (CUserPage): how it lists users, adds them with hashed passwords, deletes
 * them, changes passwords, and what it shows when the engine fails. Each test first writes any
 * extra users into both the main file and the mirror, then opens the page. PromptScript queues the
 * answers for the page's input prompts, and messages.replies queues the answers to its message
 * boxes. After each step the test reads the admin table from both files, and for passwords it also
 * checks with a real login dialog. The fixture's own admin row holds a hash of "secret".
 */
#include "users/UserPage.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "support/ListPageTest.h"
#include "support/PromptScript.h"
#include "support/StoredHashes.h"
#include "support/TestPrinters.h"
#include "users/LoginDlg.h"
#include "users/NameListBox.h"
#include "passwords/PasswordHash.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// This query has no ORDER BY, so rows come back in table order and the expected lists follow the
// order of insertion.
const QString kAdmin = "SELECT * FROM admin";
const QString kInsertUser = "INSERT INTO admin (用户名, 密码) VALUES (?, ?)";

// The expected form of a plain OK box, titled with the program name; tests compare whole Message
// values, so every field must match.
Message Plain(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

// The trailing spaces belong to the text, so a comparison against the page's question must include
// them.
Message DeleteQuestion() {
    return {"是否删除此用户？    ", "确认删除", MessageButtons::OkCancel, MessageIcon::None};
}

// The user page; further users are put into both files before the page is made.
class UserPageTest : public ListPageTest {
  protected:
    // The stored value goes in unchanged, so a value like "plain" is a password kept in clear text
    // rather than a hash.
    void AddUser(const QString& name, const QString& stored) { ExecBoth(kInsertUser, {name, stored}); }
    // The page reads the users when it is made, so every AddUser call must come before this.
    void Open() { Show(std::make_unique<CUserPage>(&changed, &connection), "m_listUsers"); }
    // The column in the main database and in the mirror.
    QStringList Stored(const QString& sql, const QString& column, const QStringList& params = {}) const {
        return db.Column(db.DbPath(), sql, column, params);
    }
    QStringList Mirrored(const QString& sql, const QString& column, const QStringList& params = {}) const {
        return db.Column(db.MirrorPath(), sql, column, params);
    }
    // Whether the login dialog of the next start lets the user in.
    static bool LogsIn(const QString& user, const QString& password) {
        CLoginDlg login(DateTimeSettings(QList<DateTimeProgram>{}));
        // The zero-delay timer fires only once exec() below has started its event loop, so the
        // fields exist and the dialog is modal.
        QTimer::singleShot(0, &login, [&] {
            Type(login.findChild<QLineEdit*>("m_editUser"), user);
            Type(login.findChild<QLineEdit*>("m_editPassword"), password);
            login.accept();
            // A refused login leaves the dialog open; rejecting it makes exec() return instead of
            // waiting forever.
            if (login.isVisible())
                login.reject();
        });
        return login.exec() == QDialog::Accepted;
    }
    // The names are compared in row order, and the mirror must match the main file exactly.
    void ExpectUsersInBothFiles(const QStringList& names) const {
        EXPECT_EQ(Stored(kAdmin, "用户名"), names);
        EXPECT_EQ(Mirrored(kAdmin, "用户名"), names);
    }
};

TEST_F(UserPageTest, ListsTheUsersLastRowFirst) {
    AddUser("李四", "plain");
    AddUser("张三", "x");
    Open();
    // Rows were inserted as admin, 李四, 张三; the list shows them in reverse row order.
    EXPECT_EQ(Listed(), (QStringList{"张三", "李四", "admin"}));
}

TEST_F(UserPageTest, AddStoresTheNameAndAHashOfThePasswordInBothFiles) {
    Open();
    // One prompt answer: the name and a password with a space, so the test also shows the space is
    // kept.
    PromptScript prompts{{"新用户", "pass word"}};
    Click("m_buttonAdd");
    // The new user goes to the top of the list but is stored as the last row.
    EXPECT_EQ(Listed(), (QStringList{"新用户", "admin"}));
    ExpectUsersInBothFiles({"admin", "新用户"});
    const QString where = "SELECT * FROM admin WHERE 用户名 = ?";
    for (const QStringList& stored :
         {Stored(where, "密码", {"新用户"}), Mirrored(where, "密码", {"新用户"})}) {
        ASSERT_EQ(stored.size(), 1);
        EXPECT_TRUE(IsPasswordHash(stored[0]));
        EXPECT_TRUE(VerifyPassword("pass word", stored[0]));
        // The stored value must not contain the clear text anywhere, not just differ from it.
        EXPECT_FALSE(stored[0].contains("pass word"));
    }
    ASSERT_EQ(prompts.seen.size(), 1);
    EXPECT_EQ(prompts.seen[0].caption, "添加用户");
    EXPECT_EQ(prompts.seen[0].label1, "用户名：");
    EXPECT_EQ(prompts.seen[0].okText, "添加");
    EXPECT_TRUE(prompts.seen[0].secondShown);
    EXPECT_TRUE(messages.messages.isEmpty());
    // Adding a user leaves the page's changed counter at 0.
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(LogsIn("新用户", "pass word"));
}

// The name test is exact: the same name asks again with empty fields, another case is a new name.
TEST_F(UserPageTest, ADuplicateAsksAgainAndCaseCounts) {
    Open();
    // The first answer repeats the fixture's user, which forces a second prompt; the second answer
    // differs from it only in case.
    PromptScript prompts{{"admin", "a"}, {"Admin", "b"}};
    Click("m_buttonAdd");
    EXPECT_EQ(messages.messages, QList<Message>{Plain("此用户已经存在，未被添加！")});
    ASSERT_EQ(prompts.seen.size(), 2);
    // The repeated prompt starts with an empty first field, not the rejected name.
    EXPECT_EQ(prompts.seen[1].shownFirst, "");
    EXPECT_EQ(Listed(), (QStringList{"Admin", "admin"}));
    ExpectUsersInBothFiles({"admin", "Admin"});
}

TEST_F(UserPageTest, ACancelledPromptChangesNothing) {
    Open();
    // The second prompt is cancelled after a refused duplicate, so nothing is added.
    PromptScript prompts{{"admin", "a"}, Cancelled()};
    Click("m_buttonAdd");
    EXPECT_EQ(Listed(), QStringList{"admin"});
    ExpectUsersInBothFiles({"admin"});
}

TEST_F(UserPageTest, DeleteAsksAndRemovesTheUserFromBothFiles) {
    AddUser("李四", "plain");
    Open();
    Click("m_buttonDelete");
    EXPECT_EQ(messages.Texts(), QStringList{"没有选定用户！"});
    Select("admin");
    // This Cancel reply is used by the first confirmation; the next question, with the queue
    // empty, is answered so that the delete goes ahead.
    messages.replies = {MessageReply::Cancel};
    Click("m_buttonDelete");
    ExpectUsersInBothFiles({"admin", "李四"});
    Click("m_buttonDelete");
    EXPECT_EQ(messages.messages,
              (QList<Message>{Plain("没有选定用户！"), DeleteQuestion(), DeleteQuestion()}));
    // The user who logged in may go as long as another remains.
    EXPECT_EQ(Listed(), QStringList{"李四"});
    ExpectUsersInBothFiles({"李四"});
    Select("李四");
    Click("m_buttonDelete");
    EXPECT_EQ(messages.messages.last(), Plain("你需要保留至少一个用户！"));
    ExpectUsersInBothFiles({"李四"});
    EXPECT_EQ(changed, 0);
}

// Two rows with one name are two list entries; deleting either would take both rows, and with
// them the last login.
TEST_F(UserPageTest, TheLastLoginNeverGoesThoughItsNameIsListedTwice) {
    AddUser("admin", StoredHashes::kOther);
    Open();
    ASSERT_EQ(Listed(), (QStringList{"admin", "admin"}));
    // Both entries read "admin", so the row is chosen by index, because Select by name cannot tell
    // them apart.
    list->setCurrentRow(0);
    Click("m_buttonDelete");
    // Only the refusal appears and no delete question, so the last-login check comes before any
    // confirmation.
    EXPECT_EQ(messages.messages, QList<Message>{Plain("你需要保留至少一个用户！")});
    EXPECT_EQ(Listed(), (QStringList{"admin", "admin"}));
    ExpectUsersInBothFiles({"admin", "admin"});
}

TEST_F(UserPageTest, DeletingANameListedTwiceRemovesBothRows) {
    AddUser("admin", StoredHashes::kOther);
    AddUser("李四", "plain");
    Open();
    // Rows are admin, admin, 李四, listed as 李四, admin, admin; row 1 is one of the two admin
    // entries.
    list->setCurrentRow(1);
    Click("m_buttonDelete");
    // The list drops only the selected entry, but the file loses both admin rows because they
    // share the name.
    EXPECT_EQ(Listed(), (QStringList{"李四", "admin"}));
    ExpectUsersInBothFiles({"李四"});
}

// A password kept from before hashing is replaced by its hash; the login takes the new one.
TEST_F(UserPageTest, AClearPasswordIsChangedToAHashAndTheNewOneLogsIn) {
    AddUser("李四", "plain");
    Open();
    Click("m_buttonChangePassword");
    EXPECT_EQ(messages.messages, QList<Message>{Plain("没有选择用户!")});
    Select("李四");
    // The first answer gives a wrong old password, so the prompt comes back; the second gives the
    // clear-text password that was stored.
    PromptScript prompts{{"wrong", "neu"}, {"plain", "neu"}};
    Click("m_buttonChangePassword");
    EXPECT_EQ(messages.Texts(), (QStringList{"没有选择用户!", "输入旧密码错误！", "成功更改一个用户密码！"}));
    ASSERT_EQ(prompts.seen.size(), 2);
    EXPECT_EQ(prompts.seen[0].caption, "更改用户[李四]的密码");
    EXPECT_EQ(prompts.seen[0].label1, "旧密码：");
    EXPECT_EQ(prompts.seen[0].okText, "更改");
    EXPECT_TRUE(prompts.seen[0].firstMasked);
    // After a wrong old password, the repeated prompt starts with its first field empty.
    EXPECT_EQ(prompts.seen[1].shownFirst, "");
    const QString where = "SELECT * FROM admin WHERE 用户名 = ?";
    for (const QStringList& stored : {Stored(where, "密码", {"李四"}), Mirrored(where, "密码", {"李四"})}) {
        ASSERT_EQ(stored.size(), 1);
        EXPECT_TRUE(IsPasswordHash(stored[0]));
        EXPECT_TRUE(VerifyPassword("neu", stored[0]));
    }
    // The admin row is only compared between the two files, to show the mirror stayed in step.
    EXPECT_EQ(Stored(where, "密码", {"admin"}), Mirrored(where, "密码", {"admin"}));
    EXPECT_TRUE(LogsIn("李四", "neu"));
    // The clear-text password no longer works, because it was replaced by the new hash.
    EXPECT_FALSE(LogsIn("李四", "plain"));
    EXPECT_EQ(changed, 0);
}

// A mistyped new password would lock the user out: it is asked for twice, and the prompt stays
// until both agree.
TEST_F(UserPageTest, TheNewPasswordIsAskedForTwice) {
    Open();
    Select("admin");
    // Each answer is the old password, the new one and its repeat; "nue" does not match "neu", so
    // the first answer is refused.
    PromptScript prompts{WithRepeat("secret", "neu", "nue"), WithRepeat("secret", "neu", "neu")};
    Click("m_buttonChangePassword");
    EXPECT_EQ(messages.Texts(), (QStringList{"两次输入的密码不一致！", "成功更改一个用户密码！"}));
    ASSERT_EQ(prompts.seen.size(), 2);
    EXPECT_EQ(prompts.seen[0].repeatLabel, "确认新密码：");
    for (const QStringList& stored : {Stored(kAdmin, "密码"), Mirrored(kAdmin, "密码")}) {
        ASSERT_EQ(stored.size(), 1);
        EXPECT_TRUE(VerifyPassword("neu", stored[0]));
    }
    EXPECT_TRUE(LogsIn("admin", "neu"));
}

// Of two rows with one name, the row whose password matches is the one changed.
TEST_F(UserPageTest, TheRowWhosePasswordMatchesIsChanged) {
    AddUser("admin", "second");
    Open();
    // Row 0 is the row added last, whose stored password is "second", but the old password typed
    // decides which row changes.
    list->setCurrentRow(0);
    PromptScript prompts{{"second", "third"}};
    Click("m_buttonChangePassword");
    const QStringList stored = Stored(kAdmin, "密码");
    ASSERT_EQ(stored.size(), 2);
    // Row order in the file is fixture admin first, so stored[0] still holds "secret" and only
    // stored[1] changed.
    EXPECT_TRUE(VerifyPassword("secret", stored[0]));
    EXPECT_TRUE(VerifyPassword("third", stored[1]));
    EXPECT_EQ(Mirrored(kAdmin, "密码"), stored);
}

TEST_F(UserPageTest, ACancelledPasswordChangeChangesNothing) {
    Open();
    Select("admin");
    const QStringList before = Stored(kAdmin, "密码");
    // A wrong old password, then a cancelled prompt: only the error message appears, and no
    // password is written.
    PromptScript prompts{{"wrong", "x"}, Cancelled()};
    Click("m_buttonChangePassword");
    EXPECT_EQ(messages.Texts(), QStringList{"输入旧密码错误！"});
    EXPECT_EQ(Stored(kAdmin, "密码"), before);
    EXPECT_EQ(Mirrored(kAdmin, "密码"), before);
}

// An engine error is shown once by the connection; the list stays as it was.
TEST_F(UserPageTest, AnEngineErrorLeavesTheListAsItWas) {
    AddUser("李四", "plain");
    Open();
    // The table is dropped from the main file only, so the page's next query fails in the engine.
    db.Exec(db.DbPath(), "DROP TABLE admin");
    Select("李四");
    Click("m_buttonDelete");
    // The error comes before any delete question, so it is the only message recorded.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("数据库操作失败!"));
    EXPECT_EQ(Listed(), (QStringList{"李四", "admin"}));
}

} // namespace
