// lumestra-db: makes the delivered customer database, changes its password and fills it with
// sample records.

#include "DbTool.h"

#include "db/AccessDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>

int main(int argc, char* argv[]) {
    // Customer data: every file and folder the tool makes is its user's alone.
    ::umask(077);
    TakeDatabasePassword();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Lumestra database tool.\n"
                                     "  create  make dbo/mydbo.mdb under the program folder\n"
                                     "  rekey   change the database password\n"
                                     "  seed    add sample customer records\n"
                                     "The database password is read from LUMESTRA_DB_PASSWORD.");
    parser.addHelpOption();
    parser.addPositionalArgument("command", "create, rekey or seed");
    const QCommandLineOption dir("dir", "Program folder (default: this tool's folder).", "PROGRAM_FOLDER",
                                 QCoreApplication::applicationDirPath());
    const QCommandLineOption user("user", "Name of the first user (create).", "NAME", "admin");
    const QCommandLineOption passwordFile("password-file",
                                          "File whose first line is the first user's password (create) "
                                          "or the new database password (rekey).",
                                          "F");
    const QCommandLineOption count("count", "Number of records to add (seed).", "N", "100");
    const QCommandLineOption seed("seed", "Seed of the sample records (seed).", "S", "1");
    parser.addOptions({dir, user, passwordFile, count, seed});
    parser.process(app);

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    DbTool tool(in, out, err);
    const QString command = parser.positionalArguments().value(0);
    const QString programDir = QDir(parser.value(dir)).absolutePath();
    if (command == "create")
        return tool.Create(programDir, parser.value(user), parser.value(passwordFile));
    if (command == "rekey")
        return tool.Rekey(programDir, parser.value(passwordFile));
    if (command == "seed") {
        bool countOk = false;
        bool seedOk = false;
        const int records = parser.value(count).toInt(&countOk);
        const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
        if (!countOk || records < 0) {
            err << "--count takes a whole number of records (0 or more), not \"" << parser.value(count)
                << "\".\n";
            return 2;
        }
        if (!seedOk) {
            err << "--seed takes a whole number (0 or more), not \"" << parser.value(seed) << "\".\n";
            return 2;
        }
        return tool.Seed(programDir, records, seedValue);
    }
    err << parser.helpText();
    return 2;
}
