// lumestra-db: makes the delivered customer database, changes its password, sets a user's
// password and fills it with sample records; makes the tables on a PostgreSQL server and moves a
// studio's data between its encrypted file and the server.

#include "DbTool.h"

#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <limits>
#include <optional>

#include <sys/stat.h>

namespace {

// These are the only words accepted as a command; any other first word is a usage error.
const QStringList kCommands = {"create", "rekey", "seed",           "passwd",        "import",
                               "export", "grant", "export-records", "import-records"};
// The commands that take one more word: a user or login name.
const QStringList kNamedCommands = {"passwd", "grant"};
// These two work only with a server and a --file; they have no data-folder form.
const QStringList kServerCommands = {"import", "export"};

// --help shows this text as the application description, above the list of options.
const char* const kDescription =
    "Lumestra database tool.\n"
    "  create  make dbo/mydbo.mdb in the data folder\n"
    "  rekey   change the database password\n"
    "  seed    add sample customer records\n"
    "  passwd USER  set the password of the program's user USER (typed twice, or --password-file);\n"
    "          the old one is not needed, so a forgotten password can be replaced. With\n"
    "          LUMESTRA_DB_URL set, on the server database\n"
    "  export-records --file F.xlsx|F.csv|F.vcf [--gb18030]  write every customer record into the\n"
    "          new file F: an Excel workbook, a CSV text (UTF-8, or GB18030 with --gb18030) or the\n"
    "          couples as phone contacts (vCard). With LUMESTRA_DB_URL set, from the server database\n"
    "  import-records --file F [--encoding E] [--dry-run] [--skip-bad]  add the customer records of\n"
    "          the spreadsheet F (.xlsx, .csv or .txt; the encoding of a text file is detected unless\n"
    "          E names it), the columns found by their headers; a couple already there is skipped.\n"
    "          Prints how many are new, merged and skipped and each value that cannot be read;\n"
    "          such a value fails the command with nothing written, unless --skip-bad leaves its\n"
    "          row out. --dry-run writes nothing. With LUMESTRA_DB_URL set, on the server database\n"
    "With LUMESTRA_DB_URL naming a PostgreSQL server database (postgresql://HOST/DATABASE; its\n"
    "password belongs in ~/.pgpass, never in the text):\n"
    "  create  make the customer tables with the delivered rows in an empty server database\n"
    "  import  copy the encrypted file --file F into an empty server database, in one transaction\n"
    "  export  write the server's data into the new encrypted file --file F, which the program\n"
    "          opens as its database or as a backup\n"
    "  grant LOGIN [--as 店主|经理|前台]  let the server login LOGIN use the customer tables as an\n"
    "          owner (the default: a member of lumestra_desks, the role that create and import give\n"
    "          the rights on the tables), a manager (lumestra_managers: no users, no system\n"
    "          parameters, no restore) or a receptionist (lumestra_receptionists: besides, no deletes\n"
    "          and the amounts can be neither read nor written)\n"
    "The database password (of the files) is read from LUMESTRA_DB_PASSWORD. The data folder is\n"
    "the one LUMESTRA_DATA_DIR names, else the program's own folder when run from the build tree,\n"
    "else the user's data folder.\n"
    "Exit codes: 0 done, 1 failed, 2 wrong use, 3 a database already exists (create, import) or\n"
    "the file exists (export, export-records).";

// Prints the problem and the short usage to err and returns exit code 2, so each caller can return
// the result directly.
int WrongUse(QTextStream& err, const QString& problem) {
    err << "lumestra-db: " << problem << "\n"
        << "Usage: lumestra-db [options] create|rekey|seed|passwd USER|import|export|grant LOGIN|\n"
        << "       export-records|import-records\n"
        << "Try 'lumestra-db --help' for more information.\n";
    return DbTool::kWrongUse;
}

// The number an option holds, or nothing (having said so) when it holds none up to `max`.
std::optional<quint64> WholeNumber(const QCommandLineParser& parser, const QCommandLineOption& option,
                                   const QString& what, quint64 max, QTextStream& err) {
    bool ok = false;
    // The value must parse as an unsigned number and be at most max. For example, with max set to
    // INT_MAX, "--count 3000000000" is refused.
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
    // The three streams are passed to DbTool by reference. They live until main returns, so they
    // outlive the tool.
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        "command",
        "create, rekey, seed, passwd USER, import, export, grant LOGIN, export-records or import-records");
    // The default data folder appears in the help text and is used when --dir is absent.
    const QCommandLineOption dir("dir", "Data folder (default: " + ProgramInfo::DataDir() + ").",
                                 "DATA_FOLDER", ProgramInfo::DataDir());
    // The default "admin" applies to create, both on the data folder and on the server.
    const QCommandLineOption user("user", "Name of the first user (create).", "NAME", "admin");
    const QCommandLineOption passwordFile("password-file",
                                          "File whose first line is the first user's password (create), "
                                          "the new database password (rekey) or the user's new password "
                                          "(passwd).",
                                          "F");
    // The defaults 100 and 1 are text; WholeNumber below parses them just like typed values.
    const QCommandLineOption count("count", "Number of records to add (seed).", "N", "100");
    const QCommandLineOption seed("seed", "Seed of the sample records (seed).", "S", "1");
    const QCommandLineOption file("file",
                                  "Encrypted database file to read (import) or write (export); the "
                                  "spreadsheet import-records reads or export-records writes.",
                                  "F");
    const QCommandLineOption gb18030("gb18030", "Write the CSV text in GB18030 (export-records).");
    // The default is the owner's name, so grant without --as makes the login an owner.
    const QCommandLineOption as("as", "Role of the login (grant): 店主, 经理 or 前台.", "ROLE",
                                Roles::Name(Role::Owner));
    const QCommandLineOption encoding("encoding", "Encoding of a text file to import (import-records).", "E");
    const QCommandLineOption dryRun("dry-run",
                                    "Show what would be imported, write nothing (import-records).");
    const QCommandLineOption skipBad("skip-bad",
                                     "Leave out rows whose values cannot be read (import-records).");
    parser.addOptions({dir, user, passwordFile, count, seed, file, as, gb18030, encoding, dryRun, skipBad});
    // An unknown option or a missing option value is a usage error, reported with the parser's
    // message.
    if (!parser.parse(app.arguments()))
        return WrongUse(err, parser.errorText());
    // Help and version are answered before the command is checked, so they work without a command.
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
    const QString command = positional.first();
    // passwd and grant take one extra word and every other command takes none, so "seed 5" is
    // refused as an unknown command.
    const int words = kNamedCommands.contains(command) ? 2 : 1;
    // For example, "grant alice bob" has three words, one more than allowed, and all of them are
    // shown joined in the message.
    if (positional.size() > words || !kCommands.contains(command))
        return WrongUse(err, "unknown command \"" + positional.join(' ') + "\".");

    DbTool tool(in, out, err);
    // The tool works on the server the environment names, never on one a desk's settings name.
    const QString server = qEnvironmentVariable("LUMESTRA_DB_URL");
    if (command == "grant") {
        // positional.size() != 2 catches "grant" without a login, because the check above only
        // caps the number of words.
        if (server.isEmpty() || positional.size() != 2)
            return WrongUse(err, "grant needs LUMESTRA_DB_URL to name the server database and a login: "
                                 "lumestra-db grant LOGIN.");
        const std::optional<Role> role = Roles::FromName(parser.value(as));
        if (!role)
            return WrongUse(err, "--as takes 店主, 经理 or 前台, not \"" + parser.value(as) + "\".");
        return tool.Grant(server, positional.last(), *role);
    }
    if (command == "export-records") {
        if (parser.value(file).isEmpty())
            return WrongUse(err, "export-records needs --file F.xlsx, F.csv or F.vcf.");
        // Paths are made absolute here, relative to the current folder, before the tool sees them.
        return tool.ExportRecords(QDir(parser.value(dir)).absolutePath(), server,
                                  QFileInfo(parser.value(file)).absoluteFilePath(), parser.isSet(gb18030));
    }
    // import and export need both LUMESTRA_DB_URL and --file; without either they stop with a
    // usage error before any connection is tried.
    if (kServerCommands.contains(command)) {
        if (server.isEmpty())
            return WrongUse(err, command + " needs LUMESTRA_DB_URL to name the server database.");
        if (parser.value(file).isEmpty())
            return WrongUse(err, command + " needs --file F.");
        const QString path = QFileInfo(parser.value(file)).absoluteFilePath();
        return command == "import" ? tool.Import(server, path) : tool.Export(server, path);
    }
    if (command == "import-records") {
        if (parser.value(file).isEmpty())
            return WrongUse(err, "import-records needs --file F.");
        return tool.ImportRecords(QDir(parser.value(dir)).absolutePath(), server,
                                  {QFileInfo(parser.value(file)).absoluteFilePath(), parser.value(encoding),
                                   parser.isSet(dryRun), parser.isSet(skipBad)});
    }
    if (command == "passwd") {
        // As with grant, the count check above only caps the words, so a missing user name is
        // caught here.
        if (positional.size() != 2)
            return WrongUse(err, "passwd needs the user's name: lumestra-db passwd USER.");
        return tool.SetUserPassword(QDir(parser.value(dir)).absolutePath(), server, positional.last(),
                                    parser.value(passwordFile));
    }
    // create goes to the server only when LUMESTRA_DB_URL is set. rekey and seed ignore the
    // setting and always work on the data folder.
    if (command == "create" && !server.isEmpty())
        return tool.CreateOnServer(server, parser.value(user), parser.value(passwordFile));
    const QString dataDir = QDir(parser.value(dir)).absolutePath();
    if (command == "create")
        return tool.Create(dataDir, parser.value(user), parser.value(passwordFile));
    if (command == "rekey")
        return tool.Rekey(dataDir, parser.value(passwordFile));
    // Only seed reaches this point, so --count and --seed are checked for seed alone. The count is
    // capped at INT_MAX, so the cast to int below cannot overflow. The seed takes the whole 64-bit
    // range.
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
