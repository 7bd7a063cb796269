// lumestra-db: makes the delivered customer database, changes its password and fills it with
// sample records.

#include "DbTool.h"

#include "common/ProgramInfo.h"
#include "db/AccessDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <limits>
#include <optional>

#include <sys/stat.h>

namespace {

const QStringList kCommands = {"create", "rekey", "seed"};

const char* const kDescription =
    "Lumestra database tool.\n"
    "  create  make dbo/mydbo.mdb in the data folder\n"
    "  rekey   change the database password\n"
    "  seed    add sample customer records\n"
    "The database password is read from LUMESTRA_DB_PASSWORD. The data folder is the one\n"
    "LUMESTRA_DATA_DIR names, else the program's own folder when run from the build tree, else\n"
    "the user's data folder.\n"
    "Exit codes: 0 done, 1 failed, 2 wrong use, 3 a database already exists (create).";

int WrongUse(QTextStream& err, const QString& problem) {
    err << "lumestra-db: " << problem << "\n"
        << "Usage: lumestra-db [options] create|rekey|seed\n"
        << "Try 'lumestra-db --help' for more information.\n";
    return DbTool::kWrongUse;
}

// The number an option holds, or nothing (having said so) when it holds none up to `max`.
std::optional<quint64> WholeNumber(const QCommandLineParser& parser, const QCommandLineOption& option,
                                   const QString& what, quint64 max, QTextStream& err) {
    bool ok = false;
    const quint64 value = parser.value(option).toULongLong(&ok);
    if (ok && value <= max)
        return value;
    err << "--" << option.names().first() << " takes a whole number" << what << ", not \""
        << parser.value(option) << "\".\n";
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // Customer data: every file and folder the tool makes is its user's alone.
    ::umask(077);
    TakeDatabasePassword();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("command", "create, rekey or seed");
    const QCommandLineOption dir("dir", "Data folder (default: " + ProgramInfo::DataDir() + ").",
                                 "DATA_FOLDER", ProgramInfo::DataDir());
    const QCommandLineOption user("user", "Name of the first user (create).", "NAME", "admin");
    const QCommandLineOption passwordFile("password-file",
                                          "File whose first line is the first user's password (create) "
                                          "or the new database password (rekey).",
                                          "F");
    const QCommandLineOption count("count", "Number of records to add (seed).", "N", "100");
    const QCommandLineOption seed("seed", "Seed of the sample records (seed).", "S", "1");
    parser.addOptions({dir, user, passwordFile, count, seed});
    if (!parser.parse(app.arguments()))
        return WrongUse(err, parser.errorText());
    if (parser.isSet(help)) {
        out << parser.helpText();
        return DbTool::kDone;
    }
    if (parser.isSet(version)) {
        out << "lumestra-db " << ProgramInfo::Version() << "\n";
        return DbTool::kDone;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return WrongUse(err, "no command given.");
    if (positional.size() > 1 || !kCommands.contains(positional.first()))
        return WrongUse(err, "unknown command \"" + positional.join(' ') + "\".");

    DbTool tool(in, out, err);
    const QString command = positional.first();
    const QString dataDir = QDir(parser.value(dir)).absolutePath();
    if (command == "create")
        return tool.Create(dataDir, parser.value(user), parser.value(passwordFile));
    if (command == "rekey")
        return tool.Rekey(dataDir, parser.value(passwordFile));
    const std::optional<quint64> records =
        WholeNumber(parser, count, " of records (0 or more)", quint64(std::numeric_limits<int>::max()), err);
    if (!records)
        return DbTool::kWrongUse;
    const std::optional<quint64> seedValue =
        WholeNumber(parser, seed, " (0 or more)", std::numeric_limits<quint64>::max(), err);
    if (!seedValue)
        return DbTool::kWrongUse;
    return tool.Seed(dataDir, int(*records), *seedValue);
}
