// Lumestra: customer records of a wedding photography studio.

#include "app/QtTranslations.h"
#include "app/StudioApp.h"
#include "common/MessageBoxes.h"
#include "common/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/SqlConnection.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

// --version and --help are answered before any window system is needed; every other argument
// is left to Qt (-platform and the like).
std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lumestra %s\n", qPrintable(ProgramInfo::Version()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: lumestra [--version | --help]\n"
                        "Customer records of a wedding photography studio.\n"
                        "  LUMESTRA_DB_PASSWORD  the database password\n"
                        "  LUMESTRA_DATA_DIR     the data folder (default: %s)\n",
                        qPrintable(ProgramInfo::DataDir()));
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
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
