/*
 * Decides, before any window exists, whether the command line is answered here or the program
 * starts. A QCommandLineParser gets the help and version options plus Qt's window-system options,
 * which are hidden from help so that they pass parsing. Help and version text go to `out`. Parse
 * errors and stray words go to `err` and give exit code kWrongUse.
 */
#include "app/CommandLine.h"

#include "common/core/ProgramInfo.h"
#include "db/server/ServerChoice.h"

#include <QCommandLineParser>

namespace {

// QGuiApplication's and QApplication's documented options; Qt takes them out of the arguments
// itself once the window system starts. Those marked with a value take one.
const QList<std::pair<const char*, bool>> kQtOptions = {{"platform", true},      {"platformpluginpath", true},
                                                        {"platformtheme", true}, {"plugin", true},
                                                        {"qmljsdebugger", true}, {"qwindowgeometry", true},
                                                        {"qwindowicon", true},   {"qwindowtitle", true},
                                                        {"session", true},       {"style", true},
                                                        {"stylesheet", true},    {"display", true},
                                                        {"geometry", true},      {"reverse", false},
                                                        {"widgetcount", false},  {"nograb", false},
                                                        {"dograb", false}};

QString Description() {
    return QString("Customer records of a wedding photography studio.\n"
                   "\n"
                   "Environment:\n"
                   "  LUMESTRA_DB_PASSWORD  the password of the encrypted database files\n"
                   "  %1     the data folder (now: %2)\n"
                   "  %3       a PostgreSQL server database to work on instead of the file, as a\n"
                   "                        libpq connection text (its password belongs in ~/.pgpass)")
        .arg(ProgramInfo::kDataDirVariable, ProgramInfo::DataDir(), ServerChoice::kUrlVariable);
}

// Each Qt option is registered so that parse() accepts it instead of reporting an unknown option.
// A value name makes the parser take the next word as the value, so "-style fusion" does not leave
// "fusion" as a positional argument.
void AddQtOptions(QCommandLineParser& parser) {
    for (const auto& [name, takesValue] : kQtOptions) {
        QCommandLineOption option(name, {}, takesValue ? "value" : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

std::optional<int> CommandLine::Answer(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    // Qt's options come with one dash: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    AddQtOptions(parser);
    const QString program = "lumestra";
    // Prints the problem and a hint to run --help, then yields kWrongUse (2) as the exit code.
    const auto wrongUse = [&](const QString& problem) {
        err << program << ": " << problem << "\nTry '" << program << " --help' for more information.\n"
            << Qt::flush;
        return kWrongUse;
    };
    // parse() returns errors as text and never exits the process itself; the exit is left to the
    // caller.
    if (!parser.parse(arguments))
        return wrongUse(parser.errorText());
    // Help is checked before version, so when both are given only the help is printed.
    if (parser.isSet(help)) {
        out << parser.helpText() << Qt::flush;
        return 0;
    }
    if (parser.isSet(version)) {
        out << program << " " << ProgramInfo::Version() << "\n" << Qt::flush;
        return 0;
    }
    // Any positional word is refused, but only the first one is named in the message.
    if (!parser.positionalArguments().isEmpty())
        return wrongUse("unexpected argument \"" + parser.positionalArguments().first() + "\".");
    // Nothing was answered: the caller goes on to start the program.
    return std::nullopt;
}
