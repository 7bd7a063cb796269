#include "app/SingleInstance.h"
#include "app/StudioApp.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString TestName() {
    return "lumestra-test-" + QUuid::createUuid().toString();
}

TEST(SingleInstance, ALaterCopyHandsOverToTheFirst) {
    QTemporaryDir folder;
    const QString name = TestName();
    SingleInstance first(name, folder.path());
    ASSERT_TRUE(first.Acquire());
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);
    SingleInstance second(name, folder.path());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(activations.wait(2000));

    first.Release();
    SingleInstance third(name, folder.path());
    EXPECT_TRUE(third.Acquire());
}

// The real program started while a copy runs: it ends at once, shows nothing and asks the running
// copy to bring up its window. Both use a folder of their own, so another copy of the program on
// this machine does not matter.
// A socket path longer than a Unix socket address holds cannot be listened on.
TEST(SingleInstance, ASocketThatCannotListenIsReportedAndTheCopyRunsAlone) {
    QTemporaryDir base;
    const QString folder = base.path() + "/" + QString(120, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    SingleInstance only(TestName(), folder);
    const bool acquired = only.Acquire();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(acquired);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Other copies cannot reach this one at " + folder))
        << warnings[0].toStdString();
}

TEST(SingleInstance, TheProgramStartedTwiceEndsSilently) {
    QTemporaryDir folder;
    SingleInstance running(QString::fromUtf8(CStudioApp::kInstanceName), folder.path());
    ASSERT_TRUE(running.Acquire());
    QSignalSpy activations(&running, &SingleInstance::ActivationRequested);
    QProcess second;
    second.setProgram(LUMESTRA_PROGRAM_DIR "/lumestra");
    second.setProcessEnvironment([&] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LUMESTRA_INSTANCE_DIR", folder.path());
        return env;
    }());
    second.start();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(activations.count() > 0 || activations.wait(2000));
}

// Another account could create a lock under a predictable name in the shared temporary folder
// first. The lock and the socket live in a folder of the user's own, so that stops nothing.
TEST(SingleInstance, ALockPlantedInTheSharedTemporaryFolderStopsNothing) {
    ASSERT_FALSE(qEnvironmentVariableIsSet("LUMESTRA_INSTANCE_DIR"));
    const QString name = TestName();
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QLockFile planted(
        QDir::temp().filePath(QString("lumestra-%1-%2.lock").arg(QString::fromLatin1(hash)).arg(getuid())));
    ASSERT_TRUE(planted.tryLock(0));

    SingleInstance instance(name);
    EXPECT_TRUE(instance.Acquire());

    const QString folder = SingleInstance::DefaultFolder();
    EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 077, 0u) << "no access for group or others";
    EXPECT_EQ(
        QDir(folder).entryList({"lumestra-" + QString::fromLatin1(hash) + ".*"}, QDir::Files | QDir::System),
        (QStringList{"lumestra-" + QString::fromLatin1(hash) + ".lock",
                     "lumestra-" + QString::fromLatin1(hash) + ".socket"}));
}

enum class LockFolder { NotAFolder, ReadOnly, Full };

void PrintTo(LockFolder folder, std::ostream* os) {
    const char* names[] = {"NotAFolder", "ReadOnly", "Full"};
    *os << names[int(folder)];
}

class NoLockCanBeMade : public ::testing::TestWithParam<LockFolder> {};

// Without a lock there is no other copy to hand over to: start-up goes on as the only copy.
TEST_P(NoLockCanBeMade, TheProgramGoesOnAsTheOnlyCopy) {
    QTemporaryDir temp;
    SmallFileSystem disk(64);
    QString folder;
    if (GetParam() == LockFolder::NotAFolder) {
        QFile file(temp.filePath("a-file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        folder = file.fileName() + "/run";
    } else {
        if (disk.Path().isEmpty())
            GTEST_SKIP() << "mounting needs root";
        ASSERT_TRUE(GetParam() == LockFolder::ReadOnly ? disk.MakeReadOnly() : disk.FillUp());
        folder = disk.Path();
    }

    SingleInstance instance(TestName(), folder);
    EXPECT_TRUE(instance.Acquire());
}

INSTANTIATE_TEST_SUITE_P(Folders, NoLockCanBeMade,
                         ::testing::Values(LockFolder::NotAFolder, LockFolder::ReadOnly, LockFolder::Full),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
