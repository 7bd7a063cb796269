// Cold reads of 100,000 seeded records (4 KB pages), each on a connection opened for it, the file
// itself in the system's file cache:
//  1. the page cache size: a count, a one-column LIKE and a search with all its fields read, on
//     a fresh connection, and the same search repeated on a warm one, for several cache sizes
//     (given in KiB; the engine's own default is 2,000 KiB);
//  2. the one-column LIKE through the program's connection (its own settings) against the same
//     statement in the `sqlcipher` shell on the same file. On both sides only the statement is
//     timed: the open, the key and the first read of the schema come before it (the shell is
//     given the derived key, so it derives nothing either).
// Connections are opened again and again in one process, as in the program, which lets the
// allocator keep the freed memory of the page cache before (KeepFreedPageCacheMemory).
// Nothing here has a fixed delay. Ratios are of the medians of the repetitions; for the shell
// only the wall-clock ratio applies (the shell's CPU time is spent in its own process).

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/file/RawKeyCache.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"
#include "db/core/StaticResultSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

const int kRecords = 100000;
const QString kPattern = "%天河区%";
const QString kCount = "SELECT count(*) FROM 列表";
const QString kLike = "SELECT count(*) FROM 列表 WHERE 家庭地址 LIKE ?";
const QString kSearch = "SELECT * FROM 列表 WHERE 家庭地址 LIKE ?";

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

// A connection as the program opens it, then with a page cache of `kib` KiB.
void OpenWithCache(SqlConnection& connection, std::int64_t kib) {
    if (!connection.Open(Database().DbPath(), DatabasePassword()) ||
        !connection.ExecuteNative(QString("PRAGMA cache_size = -%1").arg(kib)))
        throw std::runtime_error("cannot open the bench database");
}

void StepAll(SqlConnection& connection, const QString& sql, const QStringList& params) {
    SqlStatement stmt(connection.Handle(), sql);
    if (stmt.Bind(params))
        while (stmt.Step())
            benchmark::DoNotOptimize(sqlite3_column_int(stmt.Handle(), 0));
}

// The search as the program runs it: a snapshot of the rows, every field of every row read.
void SearchAndRead(SqlConnection& connection) {
    std::unique_ptr<StaticResultSet> rows = connection.Query(kSearch, {kPattern});
    const QStringList fields = CustomerTable::ColumnNames();
    QString text;
    for (; !rows->Eof(); rows->MoveNext())
        for (const QString& field : fields)
            rows->FieldText(field, &text);
}

void ColdCount(benchmark::State& state) {
    for (auto _ : state) {
        SqlConnection connection;
        OpenWithCache(connection, state.range(0));
        StepAll(connection, kCount, {});
    }
}

void ColdLike(benchmark::State& state) {
    for (auto _ : state) {
        SqlConnection connection;
        OpenWithCache(connection, state.range(0));
        StepAll(connection, kLike, {kPattern});
    }
}

void ColdSearchRead(benchmark::State& state) {
    for (auto _ : state) {
        SqlConnection connection;
        OpenWithCache(connection, state.range(0));
        SearchAndRead(connection);
    }
}

void WarmSearchRead(benchmark::State& state) {
    SqlConnection connection;
    OpenWithCache(connection, state.range(0));
    SearchAndRead(connection);
    for (auto _ : state)
        SearchAndRead(connection);
}

// The LIKE on a fresh connection with the program's own settings; the statement alone is timed.
void ColdLikeProgram(benchmark::State& state) {
    for (auto _ : state) {
        SqlConnection connection;
        if (!connection.Open(Database().DbPath(), DatabasePassword()))
            throw std::runtime_error("cannot open the bench database");
        QElapsedTimer timer;
        timer.start();
        StepAll(connection, kLike, {kPattern});
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

// The same statement in the sqlcipher shell, timed by the shell's own timer.
void ColdLikeShell(benchmark::State& state) {
    const QByteArray key = RawKeyCache::RawKey(Database().DbPath(), DatabasePassword());
    const QByteArray script = "PRAGMA key = \"" + key +
                              "\";\nPRAGMA cipher_page_size = 4096;\nSELECT count(*) FROM sqlite_master;\n"
                              ".timer on\n" +
                              QString(kLike).replace("?", "'" + kPattern + "'").toUtf8() + ";\n";
    const QRegularExpression runTime("Run Time: real ([0-9.]+)");
    for (auto _ : state) {
        QProcess shell;
        shell.start("sqlcipher", {Database().DbPath()});
        shell.write(script);
        shell.closeWriteChannel();
        shell.waitForFinished();
        const QRegularExpressionMatch match = runTime.match(QString::fromUtf8(shell.readAllStandardOutput()));
        if (!match.hasMatch()) {
            state.SkipWithError("the sqlcipher shell gave no time (is the package sqlcipher installed?)");
            return;
        }
        state.SetIterationTime(match.captured(1).toDouble());
    }
}

void CacheSizes(benchmark::internal::Benchmark* bench) {
    for (std::int64_t kib : {2000, 8192, 32768, 65536, 262144})
        bench->Arg(kib);
}

} // namespace

BENCHMARK(ColdCount)->Apply(CacheSizes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ColdLike)->Apply(CacheSizes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ColdSearchRead)->Apply(CacheSizes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(WarmSearchRead)->Apply(CacheSizes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ColdLikeProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(ColdLikeShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    KeepFreedPageCacheMemory(); // as the program does at start
    Database();
    return RunWithRatios(argc, argv,
                         {{"cold one-column LIKE through the program's connection vs the sqlcipher shell",
                           {"ColdLikeProgram/iterations:20/repeats:5/manual_time_median",
                            "ColdLikeShell/iterations:20/repeats:5/manual_time_median"}}});
}
