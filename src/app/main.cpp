// Lumestra: customer records of a wedding photography studio.

#include "app/CommandLine.h"
#include "app/QtTranslations.h"
#include "app/StudioApp.h"
#include "common/widgets/MessageBoxes.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QTextStream>

#include <optional>

#include <sys/stat.h>

int main(int argc, char* argv[]) {
    {
        // The command line is answered before the window system starts, which needs a display.
        QCoreApplication commandLine(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> answered = CommandLine::Answer(commandLine.arguments(), out, err))
            return *answered;
    }
    // Customer data: every file and folder the program makes is its user's alone.
    ::umask(077);
    // Taken before anything could start another program, so that none inherits the password.
    TakeDatabasePassword();
    PrefetchDatabaseKey();
    KeepFreedPageCacheMemory();
    QApplication app(argc, argv);
    const QtTranslations qtTexts;
    MessageBoxes::Install();
    app.setWindowIcon(QIcon(":/images/lumestra.png"));
    CStudioApp studio;
    studio.InitInstance();
    return studio.ExitInstance();
}
