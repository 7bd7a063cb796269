// Lumestra: customer records of a wedding photography studio.

#include "app/StudioApp.h"
#include "common/MessageBoxes.h"
#include "db/AccessDb.h"
#include "db/SqlConnection.h"

#include <QApplication>
#include <QIcon>

#include <sys/stat.h>

int main(int argc, char* argv[]) {
    // Customer data: every file and folder the program makes is its user's alone.
    ::umask(077);
    // Taken before anything could start another program, so that none inherits the password.
    TakeDatabasePassword();
    PrefetchDatabaseKey();
    KeepFreedPageCacheMemory();
    QApplication app(argc, argv);
    MessageBoxes::Install();
    app.setWindowIcon(QIcon(":/images/lumestra.png"));
    CStudioApp studio;
    studio.InitInstance();
    return studio.ExitInstance();
}
