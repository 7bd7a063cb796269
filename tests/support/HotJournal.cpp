// Leaves a hot journal beside a database file, as a program killed in the middle of a commit
// does: changes every customer record in a transaction whose pages no longer fit the cache (so
// changed pages reach the file while the journal holds the old ones) and dies without a word.
// Usage: hot_journal <database file>; the database password comes as the program takes it.

#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TakeDatabasePassword();
    SqlConnection connection;
    if (argc != 2 || !connection.Open(QFile::decodeName(argv[1]), DatabasePassword()))
        return 2;
    if (!connection.ExecuteNative("PRAGMA cache_size = 2; BEGIN; UPDATE 列表 SET 家庭地址 = 家庭地址 || 'old';"))
        return 3;
    std::raise(SIGKILL);
    return 4;
}
