// lumestra-db: makes the delivered customer database, changes its password and fills it with
// sample records.

#include "DbTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

int main(int argc, char* argv[]) {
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

    QTextStream out(stdout);
    QTextStream err(stderr);
    DbTool tool(out, err);
    const QString command = parser.positionalArguments().value(0);
    const QString programDir = QDir(parser.value(dir)).absolutePath();
    if (command == "create")
        return tool.Create(programDir, parser.value(user), parser.value(passwordFile));
    if (command == "rekey")
        return tool.Rekey(programDir, parser.value(passwordFile));
    if (command == "seed")
        return tool.Seed(programDir, parser.value(count).toInt(), parser.value(seed).toULongLong());
    err << parser.helpText();
    return 2;
}
