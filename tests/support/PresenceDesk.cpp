// A desk that has a record open in its editor and does nothing else, for the tests of what a
// desk killed outright leaves behind. Usage: presence_desk <connection text> <user> <编号>;
// prints "shown" once the server holds the record. The server's password comes from PGPASSFILE.

#include "presence/core/DeskPresence.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    DeskPresence presence;
    QObject::connect(&presence, &DeskPresence::Shown, [](std::int64_t) {
        std::puts("shown");
        std::fflush(stdout);
    });
    if (!presence.Start({{}, {}, arguments[1]}, arguments[2]))
        return 1;
    presence.Show(arguments[3].toLongLong());
    return QCoreApplication::exec();
}
