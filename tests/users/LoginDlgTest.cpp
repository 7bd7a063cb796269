/*
 * Drives the login dialog through a LoginWindow the way a user would (typing, clicking, Enter,
 * Esc) against a TestDatabase holding admin / secret. Each test compares the exec result,
 * visibility, focus and the messages the MessageRecorder holds. A parameterised suite covers name
 * and password matching, including clear passwords, duplicated names and quotes in names. The
 * fixture tests cover unreadable databases, a missing table, retries, ways of leaving, layout, tab
 * order, first-paint focus and the date label. Actions run inside window.Run, so their results are
 * copied into locals there and asserted after the dialog returns.
 */
#include "users/LoginDlg.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "support/LoginWindow.h"
#include "support/MessageRecorder.h"
#include "support/StoredHashes.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "passwords/PasswordHash.h"

#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The trailing blanks in kWrong and kDamaged are part of the expected text, and Message comparison
// is exact, so trimming them would make the tests fail.
const QString kIncomplete = "用户名或密码没输入完整！";
const QString kWrong = "用户名或密码错误！           ";
const QString kDamaged = "数据库可能已经损坏！         ";

// Login errors use a fixed caption and no icon. OpenMessage below uses the program name and the
// exclamation icon instead.
Message Error(const QString& text) {
    return {text, "错误", MessageButtons::Ok, MessageIcon::None};
}

Message OpenMessage(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

// How the login is submitted: a click on the login button, or Return in the focused password
// field.
enum class Press { Button, Enter };

// One row of the login table. accepted decides both the expected exec result and whether the
// dialog is expected to stay visible; messages is the exact list expected, in order.
struct LoginCase {
    const char* name;
    QString user;
    QString password;
    Press press;
    bool accepted;
    QList<Message> messages;
};

// Prints only the case name, so gtest output names the failing case without showing the typed
// texts.
void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.name;
}

// Further users beside "admin" / "secret": a password kept from before hashing, two rows with
// one name of which only the second takes "two", and a blank-only name.
class LoginAttempt : public ::testing::TestWithParam<LoginCase> {
  protected:
    // Rows are added with bound parameters. The duplicated name gets StoredHashes::kOne first and
    // the clear "two" second, and the cases accept either "one" or "two" for it, so the dialog
    // must try every row with that name rather than stop at the first.
    void SetUp() override {
        const QString insert = "INSERT INTO admin (用户名, 密码) VALUES (?, ?)";
        db.Exec(db.DbPath(), insert, {"李四", "plain"});
        db.Exec(db.DbPath(), insert, {"张三", StoredHashes::kOne});
        db.Exec(db.DbPath(), insert, {"张三", "two"});
        db.Exec(db.DbPath(), insert, {" ", " "});
    }

    TestDatabase db;
    MessageRecorder messages;
};

// Captures everything the program writes through Qt's logging while it lives.
class LogCapture {
  public:
    // Installs the handler and keeps the previous one, which the destructor puts back. Lines is a
    // function-local static shared by every capture, so a test must clear it itself before relying
    // on it.
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::Handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

  private:
    // Every message type is recorded alike and nothing is passed on to the previous handler, so
    // log output is silenced while a capture lives.
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { Lines().append(text); }
    QtMessageHandler m_previous;
};

TEST_P(LoginAttempt, ChecksTheTypedNameAndPassword) {
    const LoginCase& c = GetParam();
    LoginWindow window;
    // The capture starts after the window is built and is cleared at once, so only lines logged
    // while the dialog runs are checked below.
    LogCapture log;
    LogCapture::Lines().clear();
    bool openAfter = true;
    QString userAfter, passwordAfter;
    QWidget* focusAfter = nullptr;

    // The lambda runs while the dialog is modal. Visibility, field texts and focus are copied out
    // so they can be checked after Run returns the exec result.
    const int result = window.Run([&] {
        // An ASSERT inside the lambda returns only from the lambda, not from the test.
        ASSERT_TRUE(window.WaitForFirstPaint());
        Type(window.User(), c.user);
        Type(window.Password(), c.password);
        if (c.press == Press::Button) {
            QTest::mouseClick(window.LoginButton(), Qt::LeftButton);
        } else {
            // Focus is set first so that Return lands in the password field, as when a user
            // presses Enter after typing the password.
            window.Password()->setFocus();
            QTest::keyClick(window.Password(), Qt::Key_Return);
        }
        openAfter = window.dlg.isVisible();
        userAfter = window.User()->text();
        passwordAfter = window.Password()->text();
        focusAfter = window.dlg.focusWidget();
    });

    EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(openAfter, !c.accepted);
    EXPECT_EQ(messages.messages, c.messages);
    EXPECT_EQ(userAfter, c.user);
    EXPECT_EQ(passwordAfter, c.password);
    // After a refused login the focus is expected back in the user field. kIncomplete is exempt
    // because an empty field leaves the focus where it was (see
    // EmptyFieldLeavesTheFocusWhereItWas).
    if (!c.accepted && c.messages != QList<Message>{Error(kIncomplete)}) {
        EXPECT_EQ(focusAfter, window.User());
    }
    // Blank-only passwords are skipped, since " " would match almost any log line. For every other
    // case, no captured line may contain the typed password.
    if (!c.password.trimmed().isEmpty()) {
        for (const QString& line : LogCapture::Lines())
            EXPECT_FALSE(line.contains(c.password)) << line.toStdString();
    }
}

// A blank-only name is not treated as empty: " " passes against its own row, and "  " is looked up
// as typed and gets kWrong. A trailing blank makes a clear password wrong, so nothing is trimmed.
// Quotes and comment marks in the name only fail with kWrong, like any other unknown name. Only
// truly empty fields give kIncomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginAttempt,
    ::testing::Values(
        LoginCase{"HashedPassword", "admin", "secret", Press::Button, true, {}},
        LoginCase{"HashedPasswordByEnter", "admin", "secret", Press::Enter, true, {}},
        LoginCase{"PasswordKeptInClear", "李四", "plain", Press::Button, true, {}},
        LoginCase{"SecondRowOfTheSameName", "张三", "two", Press::Button, true, {}},
        LoginCase{"FirstRowOfTheSameName", "张三", "one", Press::Enter, true, {}},
        LoginCase{"BlankOnlyNameAndPassword", " ", " ", Press::Button, true, {}},
        LoginCase{"WrongPassword", "admin", "Secret", Press::Button, false, {Error(kWrong)}},
        LoginCase{"WrongPasswordByEnter", "admin", "wrong", Press::Enter, false, {Error(kWrong)}},
        LoginCase{"NoRowOfTheSameNamePasses", "张三", "three", Press::Button, false, {Error(kWrong)}},
        LoginCase{"ClearPasswordIsExact", "李四", "plain ", Press::Button, false, {Error(kWrong)}},
        LoginCase{"UnknownUser", "nobody", "secret", Press::Button, false, {Error(kWrong)}},
        LoginCase{"NameIsMatchedWhole", "admi", "secret", Press::Button, false, {Error(kWrong)}},
        LoginCase{"BlankOnlyNameGoesToTheDatabase", "  ", "secret", Press::Button, false, {Error(kWrong)}},
        LoginCase{"QuoteInTheName", "a' OR '1'='1", "secret", Press::Button, false, {Error(kWrong)}},
        LoginCase{"CommentInTheName", "admin'--", "secret", Press::Enter, false, {Error(kWrong)}},
        LoginCase{"EmptyUser", "", "secret", Press::Button, false, {Error(kIncomplete)}},
        LoginCase{"EmptyPassword", "admin", "", Press::Enter, false, {Error(kIncomplete)}},
        LoginCase{"BothEmpty", "", "", Press::Button, false, {Error(kIncomplete)}}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

class LoginDlgTest : public ::testing::Test {
  protected:
    TestDatabase db;
    MessageRecorder messages;
};

// The stored hash itself, typed as the password for admin, must be refused. A hashed row is
// verified against the typed text, never compared with it as text.
TEST_F(LoginDlgTest, TheStoredHashTypedAsPasswordDoesNotPass) {
    const QStringList stored = db.Column(db.DbPath(), "SELECT 密码 FROM admin", "密码");
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(IsPasswordHash(stored[0]));
    LoginWindow window;
    const int result = window.Run([&] {
        window.User()->setText("admin");
        window.Password()->setText(stored[0]);
        QTest::mouseClick(window.LoginButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(messages.messages, QList<Message>{Error(kWrong)});
}

// Return with the password field empty gives kIncomplete, and the focus stays on the password
// field instead of moving to the user field as it does after other refusals.
TEST_F(LoginDlgTest, EmptyFieldLeavesTheFocusWhereItWas) {
    LoginWindow window;
    QWidget* focusAfter = nullptr;
    window.Run([&] {
        ASSERT_TRUE(window.WaitForFirstPaint());
        Type(window.User(), "admin");
        window.Password()->setFocus();
        QTest::keyClick(window.Password(), Qt::Key_Return);
        focusAfter = window.dlg.focusWidget();
    });
    EXPECT_EQ(messages.messages, QList<Message>{Error(kIncomplete)});
    EXPECT_EQ(focusAfter, window.Password());
}

// Each case gets its own TestDatabase, whose file is either removed or overwritten with 4096 'x'
// bytes. A login must then show two messages in order: the open message (program caption,
// exclamation icon) starting with the case's prefix, then kDamaged as an error. The dialog stays
// open and the focus returns to the user field.
TEST_F(LoginDlgTest, UnreadableDatabaseShowsBothMessages) {
    struct Case {
        const char* name;
        QByteArray content; // empty: the file is removed
        QString openMessageStart;
    };
    const Case cases[] = {
        {"missing", {}, "没有找到数据库!"},
        {"damaged", QByteArray(4096, 'x'), "打开数据库失败!\r\n错误信息:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase broken;
        QFile file(broken.DbPath());
        if (c.content.isEmpty()) {
            ASSERT_TRUE(file.remove());
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
            file.close();
        }
        // One recorder spans the whole loop, so it is emptied before each case.
        messages.messages.clear();
        LoginWindow window;
        bool openAfter = false;
        QWidget* focusAfter = nullptr;
        const int result = window.Run([&] {
            ASSERT_TRUE(window.WaitForFirstPaint());
            Type(window.User(), "admin");
            Type(window.Password(), "secret");
            QTest::mouseClick(window.LoginButton(), Qt::LeftButton);
            openAfter = window.dlg.isVisible();
            focusAfter = window.dlg.focusWidget();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(focusAfter, window.User());
        ASSERT_EQ(messages.messages.size(), 2);
        EXPECT_TRUE(messages.messages[0].text.startsWith(c.openMessageStart));
        // The expected message reuses the actual text, so only caption, buttons and icon are
        // compared here; the start of the text was checked on the line above.
        EXPECT_EQ(messages.messages[0], OpenMessage(messages.messages[0].text));
        EXPECT_EQ(messages.messages[1], Error(kDamaged));
    }
}

// Dropping the admin table makes reading the users fail in the engine. Exactly one message,
// starting with the database-operation failure text, is expected, and the dialog stays open.
TEST_F(LoginDlgTest, EngineErrorReadingUsersIsShownOnceAndTheLoginFails) {
    db.Exec(db.DbPath(), "DROP TABLE admin");
    LoginWindow window;
    bool openAfter = false;
    const int result = window.Run([&] {
        Type(window.User(), "admin");
        Type(window.Password(), "secret");
        QTest::mouseClick(window.LoginButton(), Qt::LeftButton);
        openAfter = window.dlg.isVisible();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(openAfter);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("数据库操作失败!"))
        << messages.messages[0].text.toStdString();
}

TEST_F(LoginDlgTest, MayTryAgainAfterFailures) {
    LoginWindow window;
    const int result = window.Run([&] {
        Type(window.User(), "admin");
        // Ctrl+A selects the previous password so the new typing replaces it. "wrong" and "Secret"
        // each add one kWrong, and "secret" accepts, which ends Run with Accepted.
        for (const QString password : {"wrong", "Secret", "secret"}) {
            window.Password()->setFocus();
            QTest::keyClick(window.Password(), Qt::Key_A, Qt::ControlModifier);
            Type(window.Password(), password);
            QTest::keyClick(window.Password(), Qt::Key_Return);
        }
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.messages, (QList<Message>{Error(kWrong), Error(kWrong)}));
}

TEST_F(LoginDlgTest, LeavingEndsWithRejectedAndNoMessage) {
    // Three ways of leaving: the exit button, Esc in the user field, and closing the window. Each
    // must hide the dialog and end with Rejected and no message, even with valid credentials
    // typed.
    const std::pair<const char*, std::function<void(LoginWindow&)>> ways[] = {
        {"退出",
         [](LoginWindow& w) { QTest::mouseClick(w.Child<QPushButton>("m_buttonExit"), Qt::LeftButton); }},
        {"Esc", [](LoginWindow& w) { QTest::keyClick(w.User(), Qt::Key_Escape); }},
        {"close box", [](LoginWindow& w) { w.dlg.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        LoginWindow window;
        bool closedByLeaving = false;
        const int result = window.Run([&] {
            Type(window.User(), "admin");
            Type(window.Password(), "secret");
            leave(window);
            closedByLeaving = !window.dlg.isVisible();
        });
        EXPECT_TRUE(closedByLeaving);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

// Checks the texts, that the login button is the default, that the labels are right-aligned and
// the password is masked, and that the reset button, today label and date label sit inside the
// time group. The dialog must be at least 400 by 190.
TEST_F(LoginDlgTest, ShowsTheControlsOfTheTemplate) {
    LoginWindow window;
    CLoginDlg& dlg = window.dlg;
    EXPECT_EQ(dlg.windowTitle(), "登陆Lumestra");
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(window.LoginButton()->text(), "登陆");
    EXPECT_TRUE(window.LoginButton()->isDefault());
    EXPECT_EQ(window.Child<QPushButton>("m_buttonExit")->text(), "退出");
    for (const auto& [name, text] :
         {std::pair{"m_labelUser", "用户名："}, std::pair{"m_labelPassword", "密码："}}) {
        QLabel* label = window.Child<QLabel>(name);
        EXPECT_EQ(label->text(), text);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << name;
    }
    EXPECT_EQ(window.Password()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.User()->text().isEmpty());
    EXPECT_TRUE(window.Password()->text().isEmpty());

    auto* group = window.Child<QGroupBox>("m_groupTime");
    EXPECT_EQ(group->title(), "系统时间");
    auto* reset = window.Child<QPushButton>("m_buttonResetTime");
    EXPECT_EQ(reset->text(), "重新设置");
    auto* today = window.Child<QLabel>("m_labelToday");
    EXPECT_EQ(today->text(), "今天是：");
    for (QWidget* framed :
         {static_cast<QWidget*>(reset), static_cast<QWidget*>(today), static_cast<QWidget*>(window.Date())})
        EXPECT_TRUE(group->isAncestorOf(framed)) << framed->objectName().toStdString();
    EXPECT_GE(dlg.width(), 400);
    EXPECT_GE(dlg.height(), 190);
}

// Walks the focus chain from the login button back round to itself, keeping only widgets that take
// Tab focus, so the list is the Tab order starting at the login button.
TEST_F(LoginDlgTest, TabOrderFollowsTheTemplate) {
    LoginWindow window;
    QStringList order;
    QWidget* w = window.LoginButton();
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != window.LoginButton());
    EXPECT_EQ(order, (QStringList{"m_buttonLogin", "m_buttonExit", "m_editUser", "m_editPassword",
                                  "m_buttonResetTime"}));
}

// After the first paint, focus moved to the password field must survive a forced repaint, so only
// the first paint may move the focus to the user field.
TEST_F(LoginDlgTest, FirstPaintOnlyMovesTheFocusToTheUserName) {
    LoginWindow window;
    bool focusedAtStart = false;
    QWidget* focusAfterRepaint = nullptr;
    window.Run([&] {
        focusedAtStart = window.WaitForFirstPaint();
        window.Password()->setFocus();
        window.dlg.repaint();
        focusAfterRepaint = window.dlg.focusWidget();
    });
    EXPECT_TRUE(focusedAtStart);
    EXPECT_EQ(focusAfterRepaint, window.Password());
}

// Year, month and day are written without zero padding: QDate(2005, 3, 8) gives "2005年3月8日", while
// two-digit months and days stay as they are.
TEST(FormatTodayText, WritesTheDateWithoutLeadingZeros) {
    const std::pair<QDate, QString> cases[] = {
        {QDate(2005, 3, 8), "2005年3月8日"},
        {QDate(2026, 12, 16), "2026年12月16日"},
        {QDate(2000, 1, 1), "2000年1月1日"},
        {QDate(2004, 10, 10), "2004年10月10日"},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(CLoginDlg::FormatTodayText(date), text) << date.toString(Qt::ISODate).toStdString();
}

// The label must already show today's text right after construction, without waiting for the date
// timer.
TEST_F(LoginDlgTest, DateLabelShowsTodayFromTheStart) {
    LoginWindow window;
    EXPECT_EQ(window.Date()->text(), CLoginDlg::FormatTodayText(QDate::currentDate()));
}

// With "marker" written into the label, 350 ms of timer ticks must leave it alone, so the timer
// rewrites the label only when the day changes.
TEST_F(LoginDlgTest, DateLabelIsNotRewrittenWhileTheDayStays) {
    LoginWindow window;
    window.Date()->setText("marker");
    QTest::qWait(350); // several ticks of the date timer
    EXPECT_EQ(window.Date()->text(), "marker");
}

// The reset button must show the same failure message that DateTimeSettings shows when no
// candidate program starts, and the login dialog stays open.
TEST_F(LoginDlgTest, ResetTimeWithoutSettingsProgramShowsTheFailure) {
    LoginWindow window;
    bool openAfter = false;
    window.Run([&] {
        QTest::mouseClick(window.Child<QPushButton>("m_buttonResetTime"), Qt::LeftButton);
        openAfter = window.dlg.isVisible();
    });
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(messages.messages,
              (QList<Message>{{"获取系统shell失败，无法设置时间！", ProgramInfo::ProgramName(),
                               MessageButtons::Ok, MessageIcon::None}}));
}

} // namespace
