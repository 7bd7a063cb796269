#include "app/SingleInstance.h"
#include "app/StudioApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

TEST(SingleInstance, ALaterCopyHandsOverToTheFirst) {
    const QString name = "lumestra-test-" + QUuid::createUuid().toString();
    SingleInstance first(name);
    ASSERT_TRUE(first.Acquire());
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);
    SingleInstance second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(activations.wait(2000));

    first.Release();
    SingleInstance third(name);
    EXPECT_TRUE(third.Acquire());
}

// Points the user's runtime and temporary folders (where the lock and the channel of the
// program's single copy live) at a private folder while it lives, so neither a copy of the
// program nor another test run on the machine counts as the running copy.
class PrivateLockFolder {
  public:
    PrivateLockFolder() : m_runtime(qgetenv("XDG_RUNTIME_DIR")), m_temp(qgetenv("TMPDIR")) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateLockFolder() {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_temp);
    }
    bool IsValid() const { return m_dir.isValid(); }

  private:
    QByteArray m_runtime;
    QByteArray m_temp;
    QTemporaryDir m_dir;
};

// The real program started while a copy runs: it ends at once, shows nothing and asks the running
// copy to bring up its window.
TEST(SingleInstance, TheProgramStartedTwiceEndsSilently) {
    PrivateLockFolder lockFolder;
    ASSERT_TRUE(lockFolder.IsValid());
    SingleInstance running(QString::fromUtf8(CStudioApp::kInstanceName));
    ASSERT_TRUE(running.Acquire());
    QSignalSpy activations(&running, &SingleInstance::ActivationRequested);
    QProcess second;
    second.setProgram(LUMESTRA_PROGRAM_DIR "/lumestra");
    second.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    second.start();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(activations.count() > 0 || activations.wait(2000));
}
