// Lumestra: customer records of a wedding photography studio.

#include "app/StudioApp.h"
#include "common/MessageBoxes.h"
#include "db/AccessDb.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    PrefetchDatabaseKey();
    QApplication app(argc, argv);
    MessageBoxes::Install();
    app.setWindowIcon(QIcon(":/images/lumestra.png"));
    CStudioApp studio;
    studio.InitInstance();
    return studio.ExitInstance();
}
