/*
 * Tests the server connection dialog CServerDlg over the test's own user folders. It covers what
 * the dialog shows, and how OK saves a ServerChoice connection text while the password goes only
 * into the home password file. It also covers how refusals leave both files untouched, how the
 * file button clears the choice, and how an environment URL locks every field. Run executes a
 * fresh dialog driven by a zero-delay timer and turns a dialog still open afterwards into -1.
 * ServerLoginTest then goes through the login window against a PostgreSQL test server, showing
 * that the next login uses the chosen database.
 */
#include "users/ServerDlg.h"
#include "common/core/MessageService.h"
#include "db/server/ServerChoice.h"
#include "db/server/ServerSchema.h"
#include "support/Files.h"
#include "support/LoginWindow.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PgTestServer.h"
#include "support/StoredHashes.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "support/UserFolders.h"
#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kCaption = "连接服务器";

// Messages from the dialog carry its own title as caption; Error is for those shown by the login.
Message Told(const QString& text) {
    return {text, kCaption, MessageButtons::Ok, MessageIcon::None};
}

Message Error(const QString& text) {
    return {text, "错误", MessageButtons::Ok, MessageIcon::None};
}

// The dialog's fields as a user fills them; nullopt leaves a field as the dialog shows it.
struct Typed {
    std::optional<QString> host;
    std::optional<QString> port;
    std::optional<QString> database;
    std::optional<QString> user;
    QString password;
};

// A missing child is reported as a failure, and nullptr is returned to the caller.
template <typename T> T* Child(QWidget* dlg, const char* name) {
    T* child = dlg->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}
QLineEdit* Edit(QWidget* dlg, const char* name) {
    return Child<QLineEdit>(dlg, name);
}
void Click(QWidget* dlg, const char* name) {
    QTest::mouseClick(Child<QPushButton>(dlg, name), Qt::LeftButton);
}

// Replaces a field's text through the keyboard: select all, then type.
void Retype(QLineEdit* edit, const std::optional<QString>& text) {
    // nullopt leaves the field as the dialog filled it.
    if (!text)
        return;
    edit->setFocus();
    // Ctrl+A then Delete empties the field through key events before the new text is typed.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, *text);
}
// The fields are filled in Tab order. The password is always retyped, so an empty string clears
// it.
void Fill(QWidget* dlg, const Typed& typed) {
    Retype(Edit(dlg, "m_editHost"), typed.host);
    Retype(Edit(dlg, "m_editPort"), typed.port);
    Retype(Edit(dlg, "m_editDatabase"), typed.database);
    Retype(Edit(dlg, "m_editUser"), typed.user);
    Retype(Edit(dlg, "m_editPassword"), typed.password);
}

// A connection dialog over the test's own user folders, driven while it runs.
class ServerDlgTest : public ::testing::Test {
  protected:
    // Runs a new dialog; `act` drives it once it is up. A dialog still open afterwards is cancelled.
    int Run(const std::function<void(CServerDlg&)>& act) {
        CServerDlg dlg;
        bool stillOpen = false;
        // act runs once exec's event loop is up. stillOpen is read before the forced reject, so a
        // dialog that refused OK gives -1, while Cancel or Esc gives Rejected.
        QTimer::singleShot(0, &dlg, [&] {
            act(dlg);
            stillOpen = dlg.isVisible();
            if (stillOpen)
                dlg.reject();
        });
        const int result = dlg.exec();
        return stillOpen ? -1 : result;
    }

    // The home password file's content as UTF-8.
    QString PasswordFileText() const { return QString::fromUtf8(ReadAll(folders.HomePasswordFile())); }

    UserFolders folders;
    MessageRecorder messages;
};

TEST_F(ServerDlgTest, ShowsItsFieldsWithThePasswordMasked) {
    Run([](CServerDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "连接服务器");
        EXPECT_TRUE(dlg.isModal());
        EXPECT_EQ(Child<QPushButton>(&dlg, "m_buttonOk")->text(), "确定");
        EXPECT_TRUE(Child<QPushButton>(&dlg, "m_buttonOk")->isDefault());
        EXPECT_EQ(Child<QPushButton>(&dlg, "m_buttonUseFile")->text(), "使用本机数据文件");
        EXPECT_EQ(Child<QPushButton>(&dlg, "m_buttonCancel")->text(), "取消");
        EXPECT_EQ(Edit(&dlg, "m_editPassword")->echoMode(), QLineEdit::Password);
        // The port is preset to 5432 when nothing is saved.
        EXPECT_EQ(Edit(&dlg, "m_editPort")->text(), "5432");
        const std::pair<const char*, const char*> labels[] = {{"m_labelHost", "服务器："},
                                                              {"m_labelPort", "端口："},
                                                              {"m_labelDatabase", "数据库："},
                                                              {"m_labelUser", "用户名："},
                                                              {"m_labelPassword", "密码："}};
        for (const auto& [name, text] : labels)
            EXPECT_EQ(Child<QLabel>(&dlg, name)->text(), text);
        for (const char* name : {"m_editHost", "m_editDatabase", "m_editUser", "m_editPassword"})
            EXPECT_EQ(Edit(&dlg, name)->text(), "") << name;
        EXPECT_EQ(Child<QLabel>(&dlg, "m_labelCurrent")->text(), "现在使用：本机数据文件");
        EXPECT_TRUE(Child<QLabel>(&dlg, "m_labelTls")->text().contains("TLS"));
        EXPECT_TRUE(Child<QLabel>(&dlg, "m_labelTls")->isVisible());
        EXPECT_FALSE(Child<QLabel>(&dlg, "m_labelEnvironment")->isVisible());
        EXPECT_EQ(dlg.focusWidget(), Edit(&dlg, "m_editHost"));

        // Walks the focus chain from the host field back to itself, keeping widgets that take Tab
        // focus, which gives the Tab order.
        QStringList order;
        QWidget* w = Edit(&dlg, "m_editHost");
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                order.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != Edit(&dlg, "m_editHost"));
        EXPECT_EQ(order, (QStringList{"m_editHost", "m_editPort", "m_editDatabase", "m_editUser",
                                      "m_editPassword", "m_buttonOk", "m_buttonUseFile", "m_buttonCancel"}));
    });
}

TEST_F(ServerDlgTest, OkSavesTheChoiceAndPutsThePasswordOnlyInThePasswordFile) {
    const int result = Run([](CServerDlg& dlg) {
        // Return in the password field accepts through the default button. The choice is saved as
        // key=value text without the password, and the password file gets one
        // host:port:database:user:password line, the ~/.pgpass form libpq reads.
        Fill(&dlg, {"db.studio", "5433", "影楼", "anna", "Geheim7"});
        QTest::keyClick(Edit(&dlg, "m_editPassword"), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.messages, QList<Message>{});
    EXPECT_EQ(ServerChoice::ConnectionText(), "host=db.studio port=5433 dbname=影楼 user=anna");
    EXPECT_EQ(PasswordFileText(), "db.studio:5433:影楼:anna:Geheim7\n");
    EXPECT_FALSE(ReadAll(ServerChoice::SettingsFilePath()).contains("Geheim7"));

    // Opened again: the choice is shown, the password never.
    Run([](CServerDlg& dlg) {
        EXPECT_EQ(Edit(&dlg, "m_editHost")->text(), "db.studio");
        EXPECT_EQ(Edit(&dlg, "m_editPort")->text(), "5433");
        EXPECT_EQ(Edit(&dlg, "m_editDatabase")->text(), "影楼");
        EXPECT_EQ(Edit(&dlg, "m_editUser")->text(), "anna");
        EXPECT_EQ(Edit(&dlg, "m_editPassword")->text(), "");
        EXPECT_EQ(Child<QLabel>(&dlg, "m_labelCurrent")->text(),
                  "现在使用：服务器 host=db.studio port=5433 dbname=影楼 user=anna");
    });
}

TEST_F(ServerDlgTest, AnEmptyPasswordKeepsTheOneSavedBeforeAndOtherSettingsStay) {
    // The saved URL, with sslrootcert, is shown split into fields. Changing only the host rewrites
    // it as key=value text with port 5432 filled in and sslrootcert kept. An empty password writes
    // no line, so the old line for db.studio stays.
    ASSERT_TRUE(ServerChoice::Save("postgresql://anna@db.studio/studio?sslrootcert=/etc/studio-ca.crt"));
    ASSERT_TRUE(ServerChoice::SavePassword("db.studio", "5432", "studio", "anna", "old"));
    const int result = Run([](CServerDlg& dlg) {
        Fill(&dlg, {"db2.studio", std::nullopt, std::nullopt, std::nullopt, ""});
        Click(&dlg, "m_buttonOk");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ServerChoice::ConnectionText(),
              "host=db2.studio port=5432 dbname=studio user=anna sslrootcert=/etc/studio-ca.crt");
    EXPECT_EQ(PasswordFileText(), "db.studio:5432:studio:anna:old\n");
}

struct RefusedCase {
    const char* name;
    QString saved; // the choice before the dialog
    Typed typed;
    QString message;
    const char* focus; // the field that has the focus afterwards
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerDlgRefuses : public ServerDlgTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refused OK gives -1 from Run and exactly one message with the dialog's caption. The focus ends
// on the offending field, the settings file stays byte for byte the same, and no password file is
// made.
TEST_P(ServerDlgRefuses, SavesNothingAndStaysOpen) {
    const RefusedCase& c = GetParam();
    if (!c.saved.isEmpty()) {
        ASSERT_TRUE(ServerChoice::Save(c.saved));
    }
    const QByteArray settingsBefore = ReadAll(ServerChoice::SettingsFilePath());
    QString focus;
    const int result = Run([&](CServerDlg& dlg) {
        Fill(&dlg, c.typed);
        Click(&dlg, "m_buttonOk");
        focus = dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString();
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(messages.messages, QList<Message>{Told(c.message)});
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(ReadAll(ServerChoice::SettingsFilePath()), settingsBefore);
    EXPECT_FALSE(QFileInfo::exists(folders.HomePasswordFile()));
}

// NoDatabase shows that a blank-only database name counts as missing. TlsOffForAnotherComputer
// keeps a saved sslmode=disable while the host is changed from localhost to another computer,
// which is refused with the focus on the host field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerDlgRefuses,
    ::testing::Values(RefusedCase{"NoDatabase",
                                  "",
                                  {"db.studio", std::nullopt, "  ", "anna", "pw"},
                                  "请输入数据库的名称。",
                                  "m_editDatabase"},
                      RefusedCase{
                          "TlsOffForAnotherComputer",
                          "host=localhost dbname=studio sslmode=disable",
                          {"db.studio", std::nullopt, std::nullopt, std::nullopt, "pw"},
                          "连接另一台计算机上的服务器必须用 TLS 并验证服务器的证书，不能用 sslmode=disable。",
                          "m_editHost"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The file button accepts the dialog and empties the saved connection text without any message.
TEST_F(ServerDlgTest, UseFileClearsTheServerChoice) {
    ASSERT_TRUE(ServerChoice::Save("postgresql://db.studio/studio"));
    const int result = Run([](CServerDlg& dlg) { Click(&dlg, "m_buttonUseFile"); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ServerChoice::ConnectionText(), "");
    EXPECT_EQ(messages.messages, QList<Message>{});
}

// After every field is filled, Cancel and Esc leave the saved text in the URL form it was saved
// in, and create no password file.
TEST_F(ServerDlgTest, LeavingChangesNothing) {
    ASSERT_TRUE(ServerChoice::Save("postgresql://db.studio/studio"));
    const std::pair<const char*, std::function<void(CServerDlg&)>> ways[] = {
        {"取消", [](CServerDlg& dlg) { Click(&dlg, "m_buttonCancel"); }},
        {"Esc", [](CServerDlg& dlg) { QTest::keyClick(Edit(&dlg, "m_editHost"), Qt::Key_Escape); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        const int result = Run([&leave](CServerDlg& dlg) {
            Fill(&dlg, {"other.studio", "1", "x", "y", "pw"});
            leave(dlg);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(ServerChoice::ConnectionText(), "postgresql://db.studio/studio");
        EXPECT_FALSE(QFileInfo::exists(folders.HomePasswordFile()));
    }
}

// ScopedEnvironment sets the URL variable for this test's scope. The dialog shows the
// environment's host and user, shows the environment label and disables the file button. It
// ignores typing, so the host and the empty password stay, and OK ends Rejected with neither file
// written.
TEST_F(ServerDlgTest, WhileTheEnvironmentDecidesNothingCanBeChanged) {
    const ScopedEnvironment url(ServerChoice::kUrlVariable,
                                QByteArray("postgresql://anna@env.studio/studio"));
    const int result = Run([](CServerDlg& dlg) {
        EXPECT_TRUE(Child<QLabel>(&dlg, "m_labelEnvironment")->isVisible());
        EXPECT_TRUE(Child<QLabel>(&dlg, "m_labelEnvironment")->text().contains("LUMESTRA_DB_URL"));
        EXPECT_EQ(Edit(&dlg, "m_editHost")->text(), "env.studio");
        EXPECT_EQ(Edit(&dlg, "m_editUser")->text(), "anna");
        EXPECT_FALSE(Child<QPushButton>(&dlg, "m_buttonUseFile")->isEnabled());
        Fill(&dlg, {"other.studio", std::nullopt, "x", std::nullopt, "pw"});
        EXPECT_EQ(Edit(&dlg, "m_editHost")->text(), "env.studio");
        EXPECT_EQ(Edit(&dlg, "m_editPassword")->text(), "");
        Click(&dlg, "m_buttonOk");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(ServerChoice::SettingsFilePath()));
    EXPECT_FALSE(QFileInfo::exists(folders.HomePasswordFile()));
}

// Opens the connection dialog through the login's button and lets `act` drive it; false when
// no dialog came up.
bool ChooseFromTheLogin(const std::function<void(CServerDlg*)>& act) {
    LoginWindow login;
    bool shown = false;
    login.Run([&] {
        // The handler is registered before the click, because the click opens the modal dialog and
        // stays inside it until the dialog closes.
        WhenModal<CServerDlg>([&](CServerDlg* dlg) {
            shown = true;
            act(dlg);
        });
        QTest::mouseClick(login.Child<QPushButton>("m_buttonServer"), Qt::LeftButton);
    });
    return shown;
}

TEST_F(ServerDlgTest, TheLoginOpensItWithoutTakingTheFocus) {
    LoginWindow login;
    auto* button = login.Child<QPushButton>("m_buttonServer");
    EXPECT_EQ(button->text(), "连接服务器...");
    // The button takes no focus, so clicking it leaves the login dialog's focus where it was.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(ChooseFromTheLogin([](CServerDlg* dlg) {
        Fill(dlg, {"db.studio", std::nullopt, "studio", "anna", ""});
        Click(dlg, "m_buttonOk");
    }));
    EXPECT_EQ(ServerChoice::ConnectionText(), "host=db.studio port=5432 dbname=studio user=anna");
}

// A studio's file (admin / secret) and a server database with a user of its own (前台 / one). The
// user's folders are the test's own, so the server's password reaches libpq only through the
// ~/.pgpass that the connection dialog writes.
class ServerLoginTest : public PgDatabaseTest {
  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        // With no test server the base test is skipped; after a fatal failure in its setup,
        // nothing further is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        PgTestClient client(m_db->ConnectionText());
        ASSERT_TRUE(client.Exec(ServerSchema::CreateScript())) << client.Error().toStdString();
        // The schema is created first, then one user whose stored password is the hash for "one",
        // passed through $1 and $2 placeholders.
        ASSERT_TRUE(
            client.Query("INSERT INTO admin (用户名, 密码) VALUES ($1, $2)", {"前台", StoredHashes::kOne}))
            << client.Error().toStdString();
        // The server's password, from the line "*:*:*:user:password" of the test server's file.
        m_password =
            QString::fromUtf8(ReadAll(PgTestServer::Instance()->PassFile()).trimmed()).section(':', 4);
        // Made after the server is known, so that its PGPASSFILE comes back for the other tests.
        m_folders = std::make_unique<UserFolders>();
    }

    // One login attempt on a new login window; the messages it showed.
    QList<Message> TryLogin(const QString& user, const QString& password, int expected) {
        // A recorder per attempt, so each call returns only the messages of its own login.
        MessageRecorder messages;
        LoginWindow login;
        const int result = login.Run([&] {
            Type(login.User(), user);
            Type(login.Password(), password);
            QTest::mouseClick(login.LoginButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, expected) << user.toStdString();
        return messages.messages;
    }

    // The local file with admin / secret, which the login uses until a server is chosen and again
    // after the file button.
    TestDatabase m_file;
    QString m_password;
    std::unique_ptr<UserFolders> m_folders;
};

TEST_F(ServerLoginTest, TheNextLoginAttemptOpensTheDatabaseChosenInTheDialog) {
    const QString wrong = "用户名或密码错误！           ";
    // Before a server is chosen the login reads the local file, which has no such user, so kWrong
    // is shown. After choosing, the password must be in the password file and not in the settings
    // file. The server's user then passes and admin / secret is refused, until the file button
    // brings back the local file.
    EXPECT_EQ(TryLogin("前台", "one", QDialog::Rejected), QList<Message>{Error(wrong)});

    // FieldsOf splits the test server's connection text into the values the dialog's fields take.
    const ServerChoice::Fields server = ServerChoice::FieldsOf(m_db->ConnectionText());
    ASSERT_TRUE(ChooseFromTheLogin([&](CServerDlg* dlg) {
        Fill(dlg, {server.host, server.port, server.database, server.user, m_password});
        Click(dlg, "m_buttonOk");
    }));
    EXPECT_TRUE(ReadAll(m_folders->HomePasswordFile()).contains(m_password.toUtf8()));
    EXPECT_FALSE(ReadAll(ServerChoice::SettingsFilePath()).contains(m_password.toUtf8()));
    EXPECT_EQ(TryLogin("前台", "one", QDialog::Accepted), QList<Message>{});
    EXPECT_EQ(TryLogin("admin", "secret", QDialog::Rejected), QList<Message>{Error(wrong)});

    ASSERT_TRUE(ChooseFromTheLogin([](CServerDlg* dlg) { Click(dlg, "m_buttonUseFile"); }));
    EXPECT_EQ(TryLogin("admin", "secret", QDialog::Accepted), QList<Message>{});
}

} // namespace
