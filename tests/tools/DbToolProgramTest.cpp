// The database tool run as a user runs it: the real program, its exit code and both data files.

#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"
#include "db/core/StaticResultSet.h"
#include "support/Files.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallFileSystem.h"
#include "tools/ToolProcess.h"
#include "passwords/PasswordHash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

bool OpensWith(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password);
}

QString DbPathIn(const QString& programDir) {
    return programDir + "/dbo/mydbo.mdb";
}

// A database made by the tool with sample records, its mirror copied into `mirrorFolder`.
void MakeDatabase(const QString& programDir, const QString& mirrorFolder) {
    ASSERT_EQ(RunTool({"create", "--dir", programDir}).exitCode, 0);
    ASSERT_EQ(RunTool({"seed", "--dir", programDir, "--count", "300"}).exitCode, 0);
    SqlConnection connection;
    ASSERT_TRUE(connection.Open(DbPathIn(programDir), DatabasePassword()));
    ASSERT_TRUE(connection.Execute("UPDATE 系统设置 SET 同步数据库path = ?", {mirrorFolder + "/"}));
    connection.Close();
    ASSERT_TRUE(QFile::copy(DbPathIn(programDir), mirrorFolder + "/资料同步.gmd"));
}

const QString kNewPassword = "n3w-key";

enum class RekeyObstacle {
    ReadOnlyFolder,
    ReadOnlyFile,
    LockedByAnotherConnection,
    FullDisk,
    NearlyFullDisk
};

void PrintTo(RekeyObstacle obstacle, std::ostream* os) {
    const char* names[] = {"ReadOnlyFolder", "ReadOnlyFile", "LockedByAnotherConnection", "FullDisk",
                           "NearlyFullDisk"};
    *os << names[int(obstacle)];
}

class RekeyAgainst : public ::testing::TestWithParam<RekeyObstacle> {};

// Whatever keeps the file from being rewritten, the tool says so, ends with 1, and both files
// still open with the old password only.
TEST_P(RekeyAgainst, FailsAndBothFilesKeepTheOldPassword) {
    SmallFileSystem disk(1024);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "mounting needs root";
    QTemporaryDir mirrorFolder;
    const QString programDir = disk.Path() + "/lumestra";
    MakeDatabase(programDir, mirrorFolder.path());
    const QString dbPath = DbPathIn(programDir);
    const QString mirror = mirrorFolder.filePath("资料同步.gmd");
    const QByteArray mirrorBefore = ReadAll(mirror);
    const QString passwordFile = mirrorFolder.filePath("new-password");
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kNewPassword.toUtf8() + "\n");
    }

    std::unique_ptr<ReadOnlyFile> readOnlyFile;
    SqlConnection locker;
    switch (GetParam()) {
    case RekeyObstacle::ReadOnlyFolder:
        ASSERT_TRUE(disk.MakeReadOnly());
        break;
    case RekeyObstacle::ReadOnlyFile:
        readOnlyFile = std::make_unique<ReadOnlyFile>(dbPath);
        ASSERT_TRUE(readOnlyFile->Active());
        break;
    case RekeyObstacle::LockedByAnotherConnection:
        ASSERT_TRUE(locker.Open(dbPath, DatabasePassword()));
        ASSERT_TRUE(locker.ExecuteNative("BEGIN IMMEDIATE"));
        break;
    case RekeyObstacle::FullDisk:
        ASSERT_TRUE(disk.FillUp());
        break;
    case RekeyObstacle::NearlyFullDisk:
        // Room for a page or two, not for the journal of the whole file.
        ASSERT_TRUE(disk.FillUp(8192));
        break;
    }

    const ToolResult result = RunTool({"rekey", "--dir", programDir, "--password-file", passwordFile});
    locker.Close();
    readOnlyFile.reset();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("was not changed")) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("was changed")) << result.out.toStdString();
    EXPECT_TRUE(OpensWith(dbPath, DatabasePassword()));
    EXPECT_FALSE(OpensWith(dbPath, kNewPassword));
    EXPECT_EQ(ReadAll(mirror), mirrorBefore);
    EXPECT_TRUE(OpensWith(mirror, DatabasePassword()));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RekeyAgainst,
                         ::testing::Values(RekeyObstacle::ReadOnlyFolder, RekeyObstacle::ReadOnlyFile,
                                           RekeyObstacle::LockedByAnotherConnection, RekeyObstacle::FullDisk,
                                           RekeyObstacle::NearlyFullDisk),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The old mirror is not given up before a whole new copy is there: with no room for the copy, it
// stays as it was (old password) and the tool says the mirror was not replaced.
TEST(RekeyMirror, AMirrorThatCannotBeReplacedStaysWhole) {
    SmallFileSystem mirrorDisk(256);
    if (mirrorDisk.Path().isEmpty())
        GTEST_SKIP() << "mounting needs root";
    QTemporaryDir programDir;
    MakeDatabase(programDir.path(), mirrorDisk.Path());
    const QString mirror = mirrorDisk.Path() + "/资料同步.gmd";
    const QByteArray mirrorBefore = ReadAll(mirror);
    ASSERT_TRUE(mirrorDisk.FillUp());

    const ToolResult result = RunTool({"rekey", "--dir", programDir.path()}, "n3w-key\nn3w-key\n");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains("The database password was changed")) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains("could not be replaced")) << result.err.toStdString();
    EXPECT_TRUE(OpensWith(DbPathIn(programDir.path()), kNewPassword));
    EXPECT_EQ(ReadAll(mirror), mirrorBefore);
    EXPECT_TRUE(OpensWith(mirror, DatabasePassword()));
    EXPECT_EQ(QDir(mirrorDisk.Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "资料同步.gmd"}));
}

// Typed passwords piped in, as a script gives them; the mirror follows the database.
TEST(RekeyMirror, APipedPasswordChangesTheDatabaseAndItsMirror) {
    QTemporaryDir programDir;
    QTemporaryDir mirrorFolder;
    MakeDatabase(programDir.path(), mirrorFolder.path());

    const ToolResult result = RunTool({"rekey", "--dir", programDir.path()}, "n3w-key\nn3w-key\n");

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const QString& path : {DbPathIn(programDir.path()), mirrorFolder.filePath("资料同步.gmd")}) {
        EXPECT_TRUE(OpensWith(path, kNewPassword)) << path.toStdString();
        EXPECT_FALSE(OpensWith(path, DatabasePassword())) << path.toStdString();
    }
}

// A forgotten password replaced from a script: the new one piped in twice, never echoed.
TEST(ToolPasswd, APipedPasswordLetsTheUserLogInWithIt) {
    QTemporaryDir dataDir;
    ASSERT_EQ(RunTool({"create", "--dir", dataDir.path()}).exitCode, 0);

    const ToolResult result = RunTool({"passwd", "admin", "--dir", dataDir.path()}, "店长1\n店长1\n");

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("The password of user admin was changed.")) << result.out.toStdString();
    EXPECT_FALSE((result.out + result.err).contains("店长1"));
    SqlConnection connection;
    ASSERT_TRUE(connection.Open(DbPathIn(dataDir.path()), DatabasePassword()));
    const auto users = connection.Query("SELECT * FROM admin");
    ASSERT_TRUE(users);
    QString hash;
    ASSERT_TRUE(users->FieldText("密码", &hash));
    EXPECT_TRUE(VerifyPassword("店长1", hash));
}

struct WrongUse {
    const char* name;
    QStringList arguments;
    std::optional<QByteArray> password;
    int exitCode;
    QString error;
};

void PrintTo(const WrongUse& c, std::ostream* os) {
    *os << c.name;
}

class ToolRefuses : public ::testing::TestWithParam<WrongUse> {};

// Each refusal names its reason and ends with a code other than 0, and no database is made.
TEST_P(ToolRefuses, WithAMessageAndAnExitCode) {
    QTemporaryDir programDir;
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("$DIR", programDir.path());
    const ToolResult result = RunTool(arguments, {}, GetParam().password);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_TRUE(result.err.contains(GetParam().error)) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(DbPathIn(programDir.path())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRefuses,
    ::testing::Values(
        WrongUse{"SeedCountNotANumber",
                 {"seed", "--dir", "$DIR", "--count", "abc"},
                 std::nullopt,
                 2,
                 "--count takes a whole number"},
        WrongUse{"SeedCountNegative",
                 {"seed", "--dir", "$DIR", "--count", "-5"},
                 std::nullopt,
                 2,
                 "--count takes a whole number"},
        WrongUse{"SeedNotANumber",
                 {"seed", "--dir", "$DIR", "--seed", "x"},
                 std::nullopt,
                 2,
                 "--seed takes a whole number"},
        WrongUse{"ImportWithoutAServer",
                 {"import", "--file", "$DIR/studio.gmd"},
                 std::nullopt,
                 2,
                 "import needs LUMESTRA_DB_URL to name the server database."},
        WrongUse{"ExportWithoutAServer",
                 {"export", "--file", "$DIR/studio.gmd"},
                 std::nullopt,
                 2,
                 "export needs LUMESTRA_DB_URL to name the server database."},
        WrongUse{"MissingPasswordFile",
                 {"create", "--dir", "$DIR", "--password-file", "$DIR/missing"},
                 std::nullopt,
                 1,
                 "Cannot read the password file"},
        WrongUse{"EmptyDatabasePassword",
                 {"create", "--dir", "$DIR"},
                 QByteArray(""),
                 1,
                 "the database password must not be empty"},
        WrongUse{"UnknownOption",
                 {"create", "--dir", "$DIR", "--force"},
                 std::nullopt,
                 2,
                 "Unknown option 'force'.\nUsage: lumestra-db [options]"},
        WrongUse{"UnknownCommand",
                 {"destroy", "--dir", "$DIR"},
                 std::nullopt,
                 2,
                 "unknown command \"destroy\".\nUsage: lumestra-db"},
        WrongUse{"TwoCommands",
                 {"create", "seed", "--dir", "$DIR"},
                 std::nullopt,
                 2,
                 "unknown command \"create seed\".\nUsage: lumestra-db"},
        WrongUse{"NoCommand", {"--dir", "$DIR"}, std::nullopt, 2, "no command given.\nUsage: lumestra-db"},
        WrongUse{"PasswdWithoutAUser",
                 {"passwd", "--dir", "$DIR"},
                 std::nullopt,
                 2,
                 "passwd needs the user's name: lumestra-db passwd USER.\nUsage: lumestra-db"},
        WrongUse{"PasswdOfTwoUsers",
                 {"passwd", "admin", "boss", "--dir", "$DIR"},
                 std::nullopt,
                 2,
                 "unknown command \"passwd admin boss\"."},
        WrongUse{"OptionWithoutItsValue",
                 {"create", "--dir"},
                 std::nullopt,
                 2,
                 "Missing value after '--dir'.\nUsage: lumestra-db"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second create leaves the first database as it is and ends with its own code.
TEST(ToolCreate, RefusesAnExistingDatabaseWithItsOwnExitCode) {
    QTemporaryDir dataDir;
    ASSERT_EQ(RunTool({"create", "--dir", dataDir.path()}).exitCode, 0);
    const QByteArray before = ReadAll(DbPathIn(dataDir.path()));

    const ToolResult again = RunTool({"create", "--dir", dataDir.path()});

    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();
    EXPECT_EQ(ReadAll(DbPathIn(dataDir.path())), before);
}

// Without --dir the tool works where LUMESTRA_DATA_DIR points, as the program does.
TEST(ToolCreate, WritesIntoTheDataFolderTheVariableNames) {
    QTemporaryDir tmp;
    const QString dataDir = tmp.filePath("studio data");
    const ScopedEnvironment variable("LUMESTRA_DATA_DIR", dataDir.toUtf8());

    const ToolResult created = RunTool({"create"});

    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(OpensWith(DbPathIn(dataDir), DatabasePassword()));
    EXPECT_TRUE(created.out.contains("Created " + DbPathIn(dataDir))) << created.out.toStdString();
}

struct Answer {
    const char* name;
    QStringList arguments;
    QString output;
};

void PrintTo(const Answer& c, std::ostream* os) {
    *os << c.name;
}

class ToolAnswers : public ::testing::TestWithParam<Answer> {};

// --help and --version answer on the output and end with 0, whatever else is given.
TEST_P(ToolAnswers, OnItsOutput) {
    const ToolResult result = RunTool(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains(GetParam().output)) << result.out.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolAnswers,
    ::testing::Values(
        Answer{"Help", {"--help"}, "Exit codes: 0 done, 1 failed, 2 wrong use, 3 a database already"},
        Answer{"HelpNamesTheCommands", {"-h"}, "create  make dbo/mydbo.mdb in the data folder"},
        Answer{"Version", {"--version"}, "lumestra-db 1.0\n"},
        Answer{"VersionBeforeACommand", {"--version", "seed"}, "lumestra-db 1.0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Customer data is its user's alone, whatever umask the tool was started with.
TEST(ToolFiles, AreReadableByTheirOwnerAlone) {
    const mode_t previous = ::umask(022);
    QTemporaryDir programDir;
    const QString mirrorFolder = programDir.filePath("mirror");
    const ToolResult created = RunTool({"create", "--dir", programDir.path()});
    ASSERT_TRUE(QFile::copy(DbPathIn(programDir.path()), mirrorFolder + "/资料同步.gmd"));
    const ToolResult seeded = RunTool({"seed", "--dir", programDir.path(), "--count", "20"});
    const ToolResult rekeyed = RunTool({"rekey", "--dir", programDir.path()}, "n3w-key\nn3w-key\n");
    ::umask(previous);
    ASSERT_EQ(created.exitCode, 0);
    ASSERT_EQ(seeded.exitCode, 0);
    ASSERT_EQ(rekeyed.exitCode, 0) << rekeyed.err.toStdString();

    const auto mode = FileMode;
    EXPECT_EQ(mode(programDir.filePath("dbo")), 0700);
    EXPECT_EQ(mode(mirrorFolder), 0700);
    EXPECT_EQ(mode(DbPathIn(programDir.path())), 0600);
    EXPECT_EQ(mode(mirrorFolder + "/资料同步.gmd"), 0600);
    EXPECT_EQ(QDir(programDir.filePath("dbo")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"mydbo.mdb"});
}

} // namespace

namespace {

// The tool's rekey waiting for the new password it asks for: a second program that holds the
// data folder (from before it asks until it ends) and the database password it was started with.
class WaitingRekey {
  public:
    explicit WaitingRekey(const QString& dataDir, const std::optional<QByteArray>& password = std::nullopt) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (password)
            environment.insert("LUMESTRA_DB_PASSWORD", *password);
        m_process.setProcessEnvironment(environment);
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(LUMESTRA_PROGRAM_DIR "/lumestra-db", {"rekey", "--dir", dataDir});
    }
    ~WaitingRekey() { Kill(); }
    WaitingRekey(const WaitingRekey&) = delete;
    WaitingRekey& operator=(const WaitingRekey&) = delete;

    // True once it asks for the password.
    bool Asking() {
        while (!m_asked.contains("New database password:") && m_process.waitForReadyRead(30000))
            m_asked += m_process.readAll();
        return m_asked.contains("New database password:");
    }
    qint64 Pid() const { return m_process.processId(); }
    // Ends it as a crash or a kill -9 would, leaving whatever it held behind.
    void Kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

  private:
    QProcess m_process;
    QByteArray m_asked;
};

struct WritingCommand {
    const char* name;
    QStringList arguments;
    int exitCodeOnceFree;  // with the data folder free again
    bool toServer = false; // moves the file to a server (one that cannot be reached)
};

void PrintTo(const WritingCommand& c, std::ostream* os) {
    *os << c.name;
}

class AWritingCommand : public ::testing::TestWithParam<WritingCommand> {};

// A writing command never works beside another writer of its data folder: it names the holder
// (user, computer, process), ends with 1 and leaves the database as it was. A holder killed
// without letting go leaves a lock the command takes over.
TEST_P(AWritingCommand, LeavesTheDataFolderToItsWriterAndTakesOverTheLockOfOneGone) {
    QTemporaryDir dataDir;
    QTemporaryDir mirrorFolder;
    MakeDatabase(dataDir.path(), mirrorFolder.path());
    const QString dbPath = DbPathIn(dataDir.path());
    WriteFile(dataDir.filePath("new-password"), kNewPassword.toUtf8() + "\n");
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("$DIR", dataDir.path());
    const QString server =
        GetParam().toServer ? "postgresql:///studio?host=" + dataDir.filePath("no-server") : "";
    const auto run = [&] { return RunTool(arguments, {}, std::nullopt, server); };
    WaitingRekey holder(dataDir.path());
    ASSERT_TRUE(holder.Asking());
    const QByteArray before = ReadAll(dbPath);

    const ToolResult refused = run();

    EXPECT_EQ(refused.exitCode, 1);
    for (const QString& part : {QFileInfo(dbPath).owner(), QSysInfo::machineHostName(),
                                QString("lumestra-db"), QString::number(holder.Pid())})
        EXPECT_TRUE(refused.err.contains(part)) << part.toStdString() << " in " << refused.err.toStdString();
    EXPECT_EQ(ReadAll(dbPath), before);

    holder.Kill();
    ASSERT_TRUE(QFile::exists(dataDir.filePath("dbo/.lumestra.lock")));
    const ToolResult once = run();
    EXPECT_EQ(once.exitCode, GetParam().exitCodeOnceFree) << once.err.toStdString();
    EXPECT_FALSE(once.err.contains("is in use")) << once.err.toStdString();
    EXPECT_FALSE(QFile::exists(dataDir.filePath("dbo/.lumestra.lock")));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AWritingCommand,
    ::testing::Values(
        WritingCommand{"Create", {"create", "--dir", "$DIR"}, 3},
        WritingCommand{"Rekey", {"rekey", "--dir", "$DIR", "--password-file", "$DIR/new-password"}, 0},
        WritingCommand{"Seed", {"seed", "--dir", "$DIR", "--count", "5"}, 0},
        WritingCommand{
            "Passwd", {"passwd", "admin", "--dir", "$DIR", "--password-file", "$DIR/new-password"}, 0},
        // The server is not reached: the lock comes first.
        WritingCommand{"Import", {"import", "--file", "$DIR/dbo/mydbo.mdb"}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of a data folder still names the original's mirror folder. Rekeying the copy leaves the
// original's mirror as it was; the original's own rekey still replaces it.
TEST(RekeyMirror, OfACopiedDataFolderLeavesTheOriginalsMirrorAlone) {
    QTemporaryDir original;
    QTemporaryDir mirrorFolder;
    QTemporaryDir copy;
    MakeDatabase(original.path(), mirrorFolder.path());
    ASSERT_TRUE(QDir(copy.path()).mkpath("dbo"));
    ASSERT_TRUE(QFile::copy(DbPathIn(original.path()), DbPathIn(copy.path())));
    const QString mirror = mirrorFolder.filePath("资料同步.gmd");
    const QByteArray mirrorBefore = ReadAll(mirror);

    const ToolResult copied = RunTool({"rekey", "--dir", copy.path()}, "n3w-key\nn3w-key\n");

    EXPECT_EQ(copied.exitCode, 0) << copied.err.toStdString();
    EXPECT_TRUE(copied.out.contains("belongs to another database")) << copied.out.toStdString();
    EXPECT_TRUE(OpensWith(DbPathIn(copy.path()), kNewPassword));
    EXPECT_EQ(ReadAll(mirror), mirrorBefore);

    const ToolResult own = RunTool({"rekey", "--dir", original.path()}, "n3w-key\nn3w-key\n");

    EXPECT_EQ(own.exitCode, 0) << own.err.toStdString();
    EXPECT_TRUE(OpensWith(mirror, kNewPassword));
    EXPECT_EQ(ReadAll(mirror), ReadAll(DbPathIn(original.path())));
}

// The database password leaves the environment block the tool was started with, which
// /proc/<pid>/environ shows for as long as it runs.
TEST(ToolEnvironment, HoldsNoReadableDatabasePasswordWhileItRuns) {
    const QByteArray password = "env-Secret-7";
    QTemporaryDir dataDir;
    ASSERT_EQ(RunTool({"create", "--dir", dataDir.path()}, {}, password).exitCode, 0);
    WaitingRekey running(dataDir.path(), password);
    ASSERT_TRUE(running.Asking());

    const QByteArray environment = ReadAll("/proc/" + QString::number(running.Pid()) + "/environ");

    ASSERT_TRUE(environment.contains("PATH=")) << environment.toStdString();
    EXPECT_FALSE(environment.contains(password));
}

} // namespace
