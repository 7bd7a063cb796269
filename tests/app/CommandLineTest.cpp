/*
 * Checks the command line in two ways. The built program is run as a child process with its
 * display variables removed, so help, version and wrong arguments must be answered and end the
 * program without a window system. CommandLine::Answer is also called directly to show that Qt's
 * own options get no answer, which leaves the program to start.
 */
#include "app/CommandLine.h"
#include "common/core/ProgramInfo.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// The built program, started where no window system can be reached: no display, no platform
// chosen.
Outcome RunProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables, a run can only pass if the program answers without reaching a
    // window system.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(LUMESTRA_PROGRAM_DIR "/lumestra", arguments);
    // A run still going after 20 seconds is killed and gives the default Outcome with code -1. No
    // case expects that code, so a hang fails the test.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // A crash or a kill gives code -2 with the error output kept, so it also matches no case, and
    // the failure shows what was written.
    if (program.exitStatus() != QProcess::NormalExit)
        return {-2, {}, QString::fromLocal8Bit(program.readAllStandardError())};
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

struct AnsweredCase {
    const char* name;
    QStringList arguments;
    int code;
    QStringList inOutput; // in the standard output (code 0) or the error output
};

class CommandLineWithoutDisplay : public ::testing::TestWithParam<AnsweredCase> {};

TEST_P(CommandLineWithoutDisplay, IsAnsweredAndTheProgramEnds) {
    const AnsweredCase& c = GetParam();
    const Outcome outcome = RunProgram(c.arguments);
    EXPECT_EQ(outcome.code, c.code) << outcome.err.toStdString();
    // Expected texts are looked for in the standard output for code 0 and in the error output
    // otherwise. A successful answer must also leave the error output empty.
    const QString& text = c.code == 0 ? outcome.out : outcome.err;
    for (const QString& expected : c.inOutput)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n" << text.toStdString();
    if (c.code == 0) {
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    }
}

const QStringList kHelpNames = {
    "Usage: ", "--help", "--version", "LUMESTRA_DB_URL", "LUMESTRA_DATA_DIR", "LUMESTRA_DB_PASSWORD"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineWithoutDisplay,
    ::testing::Values(AnsweredCase{"ShortHelp", {"-h"}, 0, kHelpNames},
                      AnsweredCase{"LongHelp", {"--help"}, 0, kHelpNames},
                      AnsweredCase{"ShortVersion", {"-v"}, 0, {"lumestra " + ProgramInfo::Version() + "\n"}},
                      AnsweredCase{"LongVersion", {"--version"}, 0, {"lumestra " + ProgramInfo::Version()}},
                      AnsweredCase{"UnknownOption", {"--frobnicate"}, 2, {"frobnicate", "lumestra --help"}},
                      AnsweredCase{"UnknownShortOption", {"-x"}, 2, {"x", "lumestra --help"}},
                      AnsweredCase{"StrayWord", {"mydbo.mdb"}, 2, {"mydbo.mdb", "lumestra --help"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own options are the window system's: the program starts with them.
TEST(CommandLine, LeavesQtsOwnOptionsToTheWindowSystem) {
    const QList<QStringList> startingLines = {{},
                                              {"-platform", "offscreen"},
                                              {"-platform=offscreen"},
                                              {"-style", "fusion", "-reverse"},
                                              {"-qwindowgeometry", "800x600+0+0", "-stylesheet", "a.qss"}};
    for (const QStringList& line : startingLines) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The leading "lumestra" stands where the program name goes. The result nullopt means no
        // answer, and both streams must stay empty.
        EXPECT_EQ(CommandLine::Answer(QStringList{"lumestra"} + line, outStream, errStream), std::nullopt)
            << line.join(' ').toStdString();
        EXPECT_TRUE(out.isEmpty() && err.isEmpty()) << (out + err).toStdString();
    }
}

} // namespace
