#include "app/StudioApp.h"
#include "app/MainDlg.h"
#include "app/StartDlg.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PasswordSetting.h"
#include "support/ScopedEnvironment.h"
#include "support/StartWindowsEnder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "users/DateTimeSettings.h"
#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// One run of the main window, left at the login; the mirror marker is what the run leaves.
class StudioAppRun : public ::testing::Test {
  protected:
    StudioAppRun() {
        window.SetStartPictureTime(50);
        db.CopyToMirror();
        // Equal in length, not in content: only the marker can tell whether they are in step.
        db.Exec(db.MirrorPath(), "UPDATE 系统设置 SET 每行打印条数 = '2'");
    }
    QString MarkerPath() const { return db.ProgramDir() + "/dbo/mirror-in-step"; }
    void WriteMarker() const {
        QFile marker(MarkerPath());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(db.MirrorPath().toUtf8());
    }
    void Run() {
        WhenModal<CStartDlg>([this](CStartDlg*) { markerDuringTheRun = QFile::exists(MarkerPath()); });
        WhenModal<CLoginDlg>(
            [](CLoginDlg* login) { login->findChild<QPushButton*>("m_buttonExit")->click(); });
        studio.RunMainWindow(window);
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
    CStudioApp studio;
    bool markerDuringTheRun = true;
};

TEST_F(StudioAppRun, AfterACleanEndTheMirrorIsTrusted) {
    WriteMarker();
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Run();

    EXPECT_FALSE(markerDuringTheRun) << "a run killed now must leave no marker";
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    EXPECT_EQ(ReadAll(MarkerPath()), db.MirrorPath().toUtf8());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The last run did not end cleanly (killed, or the machine went down): equal lengths prove
// nothing, the mirror is copied afresh, and this clean end leaves the marker.
TEST_F(StudioAppRun, AfterARunThatDidNotEndCleanlyTheMirrorIsCopiedAfresh) {
    Run();

    EXPECT_EQ(ReadAll(db.MirrorPath()), ReadAll(db.DbPath()));
    EXPECT_EQ(ReadAll(MarkerPath()), db.MirrorPath().toUtf8());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Configuration and runtime folders of a run's own, so that it starts as the only copy.
class RunFolders {
  private:
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_config.path().toUtf8()};
    ScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_runtime.path().toUtf8()};
};

// Notes the application's style sheet when the start picture's window is shown.
class SheetAtStartPicture : public QObject {
  public:
    SheetAtStartPicture() { qApp->installEventFilter(this); }
    ~SheetAtStartPicture() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<CStartDlg*>(watched))
            sheets.append(qApp->styleSheet());
        return false;
    }
    QStringList sheets;
};

// The start picture does not wait for the first look's style sheet: the sheet is set once the
// picture is on the screen, and the login already has it.
TEST(StudioApp, TheStyleSheetIsSetAfterTheStartPictureShows) {
    TestDatabase db;
    MessageRecorder messages;
    const RunFolders folders;
    SheetAtStartPicture atPicture;
    QString sheetAtLogin;
    WhenModal<CStartDlg>([](CStartDlg* start) {
        EXPECT_TRUE(QTest::qWaitFor([] { return !qApp->styleSheet().isEmpty(); }));
        QTest::keyClick(start, Qt::Key_Return);
    });
    WhenModal<CLoginDlg>([&](CLoginDlg* login) {
        sheetAtLogin = qApp->styleSheet();
        login->findChild<QPushButton*>("m_buttonExit")->click();
    });
    CStudioApp studio;

    EXPECT_FALSE(studio.InitInstance());
    studio.ExitInstance();

    EXPECT_EQ(atPicture.sheets, QStringList{QString()});
    EXPECT_TRUE(sheetAtLogin.contains("QPushButton")) << sheetAtLogin.left(200).toStdString();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Another account's copy (with a runtime folder of its own) or the database tool writes the data
// folder: the program names who (user, computer, process), ends with 1 and writes nothing.
TEST(StudioApp, ADataFolderHeldByAnotherProgramIsLeftToIt) {
    TestDatabase db;
    MessageRecorder messages;
    const RunFolders folders;
    QLockFile other(db.ProgramDir() + "/dbo/.lumestra.lock");
    ASSERT_TRUE(other.tryLock(0));
    const QByteArray database = ReadAll(db.DbPath());
    StartWindowsEnder ender;
    CStudioApp studio;

    EXPECT_FALSE(studio.InitInstance());

    EXPECT_EQ(studio.ExitInstance(), 1);
    EXPECT_TRUE(ender.shown.isEmpty()) << ender.shown.join(' ').toStdString();
    ASSERT_EQ(messages.messages.size(), 1);
    const QString text = messages.messages[0].text;
    for (const QString& part : {QFileInfo(db.DbPath()).owner(), QSysInfo::machineHostName(),
                                QString::number(QCoreApplication::applicationPid())})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    EXPECT_EQ(ReadAll(db.DbPath()), database);
    EXPECT_FALSE(QFile::exists(db.MirrorPath()));
}

// An empty password would mean an unencrypted database: the program says so and does not start.
TEST(StudioApp, AnEmptyDatabasePasswordIsRefused) {
    TestDatabase db;
    MessageRecorder messages;
    const PasswordSetting empty("");
    CStudioApp studio;

    EXPECT_FALSE(studio.InitInstance());

    const Message refusal{"数据库密码为空！\r\n请把环境变量LUMESTRA_DB_PASSWORD设为数据库的密码。",
                          ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
    EXPECT_EQ(messages.messages, QList<Message>{refusal});
    EXPECT_EQ(studio.ExitInstance(), 1);
    EXPECT_FALSE(QFile::exists(db.MirrorPath()));
}

// The password is read once and leaves the environment, so the programs the login starts (date
// settings) and the help viewer do not inherit it.
TEST(StudioApp, NoChildProgramInheritsTheDatabasePassword) {
    const PasswordSetting password("a-secret-42");
    EXPECT_EQ(DatabasePassword(), "a-secret-42");
    EXPECT_FALSE(qEnvironmentVariableIsSet("LUMESTRA_DB_PASSWORD"));

    QTemporaryDir folder;
    const QString seen = folder.filePath("environment");
    ASSERT_TRUE(DateTimeSettings({{"sh", {"-c", "env > " + seen + ".part && mv " + seen + ".part " + seen}}})
                    .Open(nullptr));
    for (int i = 0; i < 200 && !QFile::exists(seen); ++i)
        QTest::qWait(20);
    const QByteArray environment = ReadAll(seen);
    ASSERT_TRUE(environment.contains("PATH="));
    EXPECT_FALSE(environment.contains("LUMESTRA_DB_PASSWORD"));
    EXPECT_FALSE(environment.contains("a-secret-42"));
}

} // namespace
