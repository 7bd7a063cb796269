#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

// The program's command line, read before any window exists, so that it is answered also where
// no display can be reached: --help and --version are answered, an option the program does not
// know (or any other word) is refused. Qt's own options (-platform, -style and the like) are
// left to the window system.
namespace CommandLine {

inline constexpr int kWrongUse = 2;

// The exit code when the command line has been answered (0) or refused (kWrongUse); nothing when
// the program is to start. Needs a QCoreApplication for the program's name.
std::optional<int> Answer(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace CommandLine
