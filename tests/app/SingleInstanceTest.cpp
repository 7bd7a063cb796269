#include "app/SingleInstance.h"
#include "app/StudioApp.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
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

// The real program started while a copy runs: it ends at once, shows nothing and asks the running
// copy to bring up its window.
TEST(SingleInstance, TheProgramStartedTwiceEndsSilently) {
    SingleInstance running(QString::fromUtf8(CStudioApp::kInstanceName));
    if (!running.Acquire())
        GTEST_SKIP() << "a copy of the program is running on this machine";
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
