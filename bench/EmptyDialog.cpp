// The baseline of the start-up benchmark: a Qt program that shows one empty dialog. Given a
// database file, it first derives that file's key once with the database password, as any
// program that opens the encrypted file must before it can show anything of it.

#include "db/AccessDb.h"
#include "db/file/RawKeyCache.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2)
        RawKeyCache::RawKey(QString::fromLocal8Bit(argv[1]), DatabasePassword());
    QDialog dialog;
    dialog.show();
    return app.exec();
}
