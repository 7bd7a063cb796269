#include "app/FirstStart.h"
#include "app/FirstStartDlg.h"
#include "app/MainDlg.h"
#include "app/StartDlg.h"
#include "app/StudioApp.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseCheck.h"
#include "db/server/ServerChoice.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "users/LoginDlg.h"
#include "users/ServerDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using FirstStart::Outcome;

template <typename T> T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Acts on the first-start dialog each time it is up, while the driver lives; a dialog still
// open after the act is left with reject(), so no test can hang on it.
class DialogDriver {
  public:
    explicit DialogDriver(std::function<void(CFirstStartDlg*)> act) : m_act(std::move(act)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CFirstStartDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++shown;
            m_act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start(10);
    }
    int shown = 0;

  private:
    std::function<void(CFirstStartDlg*)> m_act;
    QTimer m_timer;
};

// Types the three fields as a user does and presses "创建".
void Fill(CFirstStartDlg* dialog, const QString& user, const QString& password, const QString& repeat) {
    Type(Child<QLineEdit>(dialog, "m_editUser"), user);
    Type(Child<QLineEdit>(dialog, "m_editPassword"), password);
    Type(Child<QLineEdit>(dialog, "m_editRepeat"), repeat);
    Child<QPushButton>(dialog, "m_buttonCreate")->click();
}

// The login as a user takes it after the first start; true when it lets the user in.
bool LoginAccepts(const QString& user, const QString& password) {
    CLoginDlg login(DateTimeSettings(QList<DateTimeProgram>{{"lumestra-no-such-settings-program", {}}}));
    QTimer::singleShot(0, &login, [&] {
        Type(Child<QLineEdit>(&login, "m_editUser"), user);
        Type(Child<QLineEdit>(&login, "m_editPassword"), password);
        Child<QPushButton>(&login, "m_buttonLogin")->click();
        if (login.isVisible())
            login.reject();
    });
    return login.exec() == QDialog::Accepted;
}

// A first start whose data folder LUMESTRA_DATA_DIR names: <tmp>/data, not made yet.
class FirstStartTest : public ::testing::Test {
  protected:
    FirstStartTest() : m_dataVariable(ProgramInfo::kDataDirVariable, DataDir().toUtf8()) {}

    QString DataDir() const { return tmp.filePath("data"); }
    QString DbPath() const { return DataDir() + "/dbo/mydbo.mdb"; }

    QTemporaryDir tmp;
    MessageRecorder messages;

  private:
    ScopedEnvironment m_dataVariable;
};

TEST_F(FirstStartTest, TheDialogMakesADatabaseThatTheLoginAccepts) {
    DialogDriver driver([](CFirstStartDlg* dialog) { Fill(dialog, "店长", "婚纱abc", "婚纱abc"); });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Ready);

    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(MainDatabasePath(), DbPath());
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(DbPath(), DatabasePassword()));
    EXPECT_TRUE(QDir(DataDir() + "/mirror").exists());
    EXPECT_TRUE(LoginAccepts("店长", "婚纱abc"));
    EXPECT_FALSE(LoginAccepts("店长", "婚纱abd"));
}

// A new desk of a studio with a server chooses the server from the first start: no database file
// is made, and the program goes on to the login on that server.
TEST_F(FirstStartTest, ChoosingAServerMakesNoFile) {
    ASSERT_TRUE(ServerChoice::ConnectionText().isEmpty());
    const struct ForgetTheServer {
        ~ForgetTheServer() { ServerChoice::Clear(); }
    } forget;
    DialogDriver driver([](CFirstStartDlg* dialog) {
        WhenModal<CServerDlg>([](CServerDlg* server) {
            Type(Child<QLineEdit>(server, "m_editHost"), "localhost");
            Type(Child<QLineEdit>(server, "m_editDatabase"), "studio");
            Child<QPushButton>(server, "m_buttonOk")->click();
        });
        Child<QPushButton>(dialog, "m_buttonServer")->click();
    });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Ready);

    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(CurrentDataSource().IsServer());
    EXPECT_FALSE(QFileInfo::exists(DbPath()));
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/dbo"));
}

// Leaving the server dialog without a choice keeps the first start where it was.
TEST_F(FirstStartTest, AServerDialogLeftWithoutAChoiceKeepsTheFirstStart) {
    int serverDialogs = 0;
    DialogDriver driver([&](CFirstStartDlg* dialog) {
        WhenModal<CServerDlg>([&](CServerDlg* server) {
            ++serverDialogs;
            server->reject();
        });
        Child<QPushButton>(dialog, "m_buttonServer")->click();
        EXPECT_TRUE(dialog->isVisible());
        Child<QPushButton>(dialog, "m_buttonExit")->click();
    });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Cancelled);

    EXPECT_EQ(serverDialogs, 1);
    EXPECT_FALSE(CurrentDataSource().IsServer());
    EXPECT_FALSE(QFileInfo::exists(DbPath()));
}

TEST_F(FirstStartTest, CancellingLeavesNothingBehind) {
    const ScopedEnvironment deeper(ProgramInfo::kDataDirVariable, tmp.filePath("new/lumestra/data").toUtf8());
    DialogDriver driver([](CFirstStartDlg* dialog) { Child<QPushButton>(dialog, "m_buttonExit")->click(); });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Cancelled);

    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(FolderEntries(tmp.path()).isEmpty()) << FolderEntries(tmp.path()).join(' ').toStdString();
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A data folder that was there before stays, and nothing is added to it.
TEST_F(FirstStartTest, CancellingKeepsAFolderThatWasThereBefore) {
    ASSERT_TRUE(QDir().mkpath(DataDir()));
    DialogDriver driver([](CFirstStartDlg* dialog) { dialog->reject(); });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Cancelled);

    EXPECT_TRUE(QDir(DataDir()).exists());
    EXPECT_TRUE(FolderEntries(DataDir()).isEmpty());
}

struct RefusedInput {
    const char* name;
    QString user;
    QString password;
    QString repeat;
    QString message;
};

void PrintTo(const RefusedInput& c, std::ostream* os) {
    *os << c.name;
}

class FirstStartRefuses : public FirstStartTest, public ::testing::WithParamInterface<RefusedInput> {};

// The dialog says why, stays open, and no database is made.
TEST_P(FirstStartRefuses, IncompleteOrUnequalInput) {
    bool openAfterwards = false;
    DialogDriver driver([&](CFirstStartDlg* dialog) {
        Fill(dialog, GetParam().user, GetParam().password, GetParam().repeat);
        openAfterwards = dialog->isVisible();
    });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Cancelled);

    EXPECT_TRUE(openAfterwards);
    EXPECT_EQ(messages.messages,
              (QList<Message>{{GetParam().message, "错误", MessageButtons::Ok, MessageIcon::None}}));
    EXPECT_FALSE(QDir(DataDir()).exists());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartRefuses,
    ::testing::Values(RefusedInput{"NoUserName", "", "abc", "abc", "用户名或密码没输入完整！"},
                      RefusedInput{"NoPassword", "admin", "", "", "用户名或密码没输入完整！"},
                      RefusedInput{"DifferentRepeat", "admin", "abc", "abd", "两次输入的密码不一致！"},
                      RefusedInput{"NoRepeat", "admin", "abc", "", "两次输入的密码不一致！"}),
    [](const auto& info) { return std::string(info.param.name); });

// After unequal passwords both password fields start again empty; typed anew, they make it.
TEST_F(FirstStartTest, AfterUnequalPasswordsTheUserTypesThemAgain) {
    DialogDriver driver([](CFirstStartDlg* dialog) {
        Fill(dialog, "admin", "abc", "abd");
        auto* password = Child<QLineEdit>(dialog, "m_editPassword");
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_TRUE(Child<QLineEdit>(dialog, "m_editRepeat")->text().isEmpty());
        Fill(dialog, "", "abcdefghijk", "abcdefghij");
    });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Ready);

    // Typing stops at ten bytes, as in the login.
    EXPECT_TRUE(LoginAccepts("admin", "abcdefghij"));
}

// The program killed during a first start leaves only the database's building file: the next
// start does not open it as the studio's data but offers the first start again.
TEST_F(FirstStartTest, AHalfMadeDatabaseIsMadeAfresh) {
    ASSERT_TRUE(QDir().mkpath(DataDir() + "/dbo"));
    WriteFile(DataDir() + "/dbo/.mydbo.mdb.new", QByteArray(8192, 'x'));
    DialogDriver driver([](CFirstStartDlg* dialog) { Fill(dialog, "admin", "secret", "secret"); });

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Ready);

    EXPECT_EQ(driver.shown, 1);
    EXPECT_EQ(FolderEntries(DataDir() + "/dbo"), QStringList{"mydbo.mdb"});
    EXPECT_TRUE(LoginAccepts("admin", "secret"));
}

enum class Existing { StudioDatabase, DamagedFile };

void PrintTo(Existing e, std::ostream* os) {
    *os << (e == Existing::StudioDatabase ? "StudioDatabase" : "DamagedFile");
}

class FirstStartWithAFile : public ::testing::TestWithParam<Existing> {};

// Whatever stands at the database's name, no dialog comes and the file stays as it is (a damaged
// one is then reported by the open, as before).
TEST_P(FirstStartWithAFile, NeverTouchesIt) {
    TestDatabase db;
    if (GetParam() == Existing::DamagedFile)
        WriteFile(db.DbPath(), "damaged");
    const QByteArray before = ReadAll(db.DbPath());
    MessageRecorder messages;
    DialogDriver driver([](CFirstStartDlg*) {});

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::Ready);

    EXPECT_EQ(driver.shown, 0);
    EXPECT_EQ(ReadAll(db.DbPath()), before);
    EXPECT_TRUE(messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStartWithAFile,
                         ::testing::Values(Existing::StudioDatabase, Existing::DamagedFile),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

enum class Unusable { UnderARegularFile, ARegularFile, ReadOnlyFileSystem, UnderAReadOnlyFileSystem };

void PrintTo(Unusable u, std::ostream* os) {
    const char* names[] = {"UnderARegularFile", "ARegularFile", "ReadOnlyFileSystem",
                           "UnderAReadOnlyFileSystem"};
    *os << names[int(u)];
}

class FirstStartUnusableFolder : public ::testing::TestWithParam<Unusable> {};

// We run as root, whom permissions do not stop: a file in the way and a read-only file system do.
TEST_P(FirstStartUnusableFolder, IsNamedInOneMessageAndTheProgramEnds) {
    QTemporaryDir tmp;
    WriteFile(tmp.filePath("file"), "a file");
    std::unique_ptr<SmallFileSystem> disk;
    QString dataDir;
    switch (GetParam()) {
    case Unusable::UnderARegularFile:
        dataDir = tmp.filePath("file/data");
        break;
    case Unusable::ARegularFile:
        dataDir = tmp.filePath("file");
        break;
    case Unusable::ReadOnlyFileSystem:
    case Unusable::UnderAReadOnlyFileSystem:
        disk = std::make_unique<SmallFileSystem>(64);
        if (disk->Path().isEmpty())
            GTEST_SKIP() << "mounting needs root";
        ASSERT_TRUE(disk->MakeReadOnly());
        dataDir = GetParam() == Unusable::ReadOnlyFileSystem ? disk->Path() : disk->Path() + "/data";
        break;
    }
    const ScopedEnvironment variable(ProgramInfo::kDataDirVariable, dataDir.toUtf8());
    const QStringList before = FolderEntries(tmp.path());
    MessageRecorder messages;
    DialogDriver driver([](CFirstStartDlg*) {});

    EXPECT_EQ(FirstStart::PrepareData(), Outcome::FolderUnusable);

    EXPECT_EQ(driver.shown, 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages.first().text.contains("“" + dataDir + "”"))
        << messages.messages.first().text.toStdString();
    EXPECT_EQ(messages.messages.first().caption, ProgramInfo::ProgramName());
    EXPECT_EQ(FolderEntries(tmp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStartUnusableFolder,
                         ::testing::Values(Unusable::UnderARegularFile, Unusable::ARegularFile,
                                           Unusable::ReadOnlyFileSystem, Unusable::UnderAReadOnlyFileSystem),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The whole start of the program: one copy, the look, the first start, the main window. Its
// single-copy lock and configuration folder are private to the test.
class StudioStart : public FirstStartTest {
  protected:
    StudioStart()
        : m_config("XDG_CONFIG_HOME", config.path().toUtf8()),
          m_runtime("XDG_RUNTIME_DIR", runtime.path().toUtf8()) {}

    QTemporaryDir config;
    QTemporaryDir runtime;
    CStudioApp studio;

  private:
    ScopedEnvironment m_config;
    ScopedEnvironment m_runtime;
};

// A user with no database is asked for the first user, then sees the start picture and the
// login, which takes that user; leaving there ends the program normally.
TEST_F(StudioStart, TheFirstStartLeadsToTheLogin) {
    DialogDriver driver([](CFirstStartDlg* dialog) { Fill(dialog, "boss", "secret12", "secret12"); });
    WhenModal<CStartDlg>([](CStartDlg* start) { QTest::keyClick(start, Qt::Key_Return); });
    bool loggedIn = false;
    WhenModal<CLoginDlg>([&](CLoginDlg* login) {
        Type(Child<QLineEdit>(login, "m_editUser"), "boss");
        Type(Child<QLineEdit>(login, "m_editPassword"), "secret12");
        Child<QPushButton>(login, "m_buttonLogin")->click();
        loggedIn = !login->isVisible() && login->result() == QDialog::Accepted;
        if (login->isVisible())
            login->reject();
    });
    // The main window after the login asks before it lets the user go.
    WhenModal<CMainDlg>([](CMainDlg* window) { window->reject(); });

    EXPECT_FALSE(studio.InitInstance());

    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(studio.ExitInstance(), 0);
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(DbPath(), DatabasePassword()));
}

TEST_F(StudioStart, AnUnusableDataFolderEndsTheProgramWithOneMessage) {
    WriteFile(tmp.filePath("file"), "a file");
    const ScopedEnvironment underAFile(ProgramInfo::kDataDirVariable, tmp.filePath("file/data").toUtf8());
    DialogDriver driver([](CFirstStartDlg*) {});

    EXPECT_FALSE(studio.InitInstance());

    EXPECT_EQ(driver.shown, 0);
    ASSERT_EQ(messages.messages.size(), 1) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(messages.messages.first().text.contains(tmp.filePath("file/data")));
    EXPECT_EQ(studio.ExitInstance(), 1);
}

} // namespace
