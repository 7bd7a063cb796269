/*
 * Checks the date-time settings launcher. It is built from an ordered list of candidate programs
 * with their arguments, and Open tries them in that order, starting only the first one that can
 * start. When none can start, or the list is empty, Open returns false and shows the Failure
 * message. The desktop list is only checked for containing the common settings programs.
 */
#include "users/DateTimeSettings.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "support/MessageRecorder.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The single message expected whenever no candidate starts: an OK button, no icon, and the
// program's name as caption.
Message Failure() {
    return {"获取系统shell失败，无法设置时间！", ProgramInfo::ProgramName(), MessageButtons::Ok,
            MessageIcon::None};
}

TEST(DateTimeSettings, NoProgramThatCanStartShowsTheFailure) {
    MessageRecorder messages;
    const DateTimeSettings settings(
        {{"lumestra-no-such-settings-program", {"datetime"}}, {"lumestra-no-such-clock", {}}});
    EXPECT_FALSE(settings.Open(nullptr));
    EXPECT_EQ(messages.messages, QList<Message>{Failure()});
}

TEST(DateTimeSettings, EmptyListShowsTheFailure) {
    MessageRecorder messages;
    EXPECT_FALSE(DateTimeSettings(QList<DateTimeProgram>{}).Open(nullptr));
    EXPECT_EQ(messages.messages, QList<Message>{Failure()});
}

TEST(DateTimeSettings, StartsTheFirstProgramFoundWithItsArguments) {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString started = dir.filePath("started");
    const QString skipped = dir.filePath("skipped");
    // The first candidate cannot start, so the first sh entry runs. sh -c passes the path as $0,
    // so a file named started proves it ran with its own arguments; skipped must stay absent
    // because only one candidate is started.
    const DateTimeSettings settings({{"lumestra-no-such-settings-program", {}},
                                     {"sh", {"-c", "touch \"$0\"", started}},
                                     {"sh", {"-c", "touch \"$0\"", skipped}}});
    EXPECT_TRUE(settings.Open(nullptr));
    EXPECT_TRUE(messages.messages.isEmpty());
    // The started program runs on its own, so the test polls for up to 5000 ms for the file
    // instead of checking once right after Open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 5000));
    EXPECT_FALSE(QFile::exists(skipped));
}

TEST(DateTimeSettings, KnowsTheCommonDesktops) {
    QStringList programs;
    for (const DateTimeProgram& candidate : DateTimeSettings::DesktopPrograms())
        programs.append(candidate.program);
    for (const char* desktop : {"gnome-control-center", "kcmshell6", "kcmshell5", "xfce4-datetime-settings"})
        EXPECT_TRUE(programs.contains(desktop)) << desktop;
}

} // namespace
