// Searching home addresses and reading sixteen fields of every found row, on 100,000 seeded
// records: through the connection layer as the program runs it (the mirror attached), against
// the least the same work costs on the plain SQLite API: the same statement stepped and each of
// the same sixteen columns taken as the engine's own text pointer (no copies, no conversion).
// Both sides run on a warm connection, so neither decrypts the file again. Also the result set's
// memory against the bytes of the texts it holds (every column of every found row).
// Nothing here has a fixed delay. Ratios are of the medians of the repetitions.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/Sqlite.h"

#include <QCoreApplication>

namespace {

const int kRecords = 100000;
const char* const kSearch = "SELECT * FROM 列表 WHERE 家庭地址 LIKE ?";
const QString kPattern = "%天河区%";

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

// Steps the search once, handing each found row to `row`.
template <typename Row> void Search(sqlite3* db, Row row) {
    const QByteArray pattern = kPattern.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSearch, -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
}

// Bytes of every column's text of every found row, as the engine gives them.
size_t TextBytes() {
    static const size_t bytes = [] {
        sqlite3* db = Database().OpenPlain();
        size_t sum = 0;
        Search(db, [&sum](sqlite3_stmt* stmt) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                sqlite3_column_text(stmt, c);
                sum += size_t(sqlite3_column_bytes(stmt, c));
            }
        });
        sqlite3_close(db);
        return sum;
    }();
    return bytes;
}

void AccessDbSearch(benchmark::State& state) {
    CAccessDb access;
    access.SetMirrorPath(Database().MirrorPath());
    access.Open(Database().DbPath(), DatabasePassword());
    const QStringList& fields = CustomerTable::ColumnNames();
    access.OpenRecordset(kSearch, {kPattern});
    for (auto _ : state) {
        access.OpenRecordset(kSearch, {kPattern});
        QString text;
        for (int i = 0, n = access.GetRecordCount(); i < n; ++i, access.MoveNext())
            for (const QString& field : fields)
                access.GetFieldText(field, text);
    }
    state.counters["rows"] = access.GetRecordCount();
    state.counters["mirror"] = access.MirrorAttached();
    state.counters["memory/text"] = double(access.RecordsetMemoryBytes()) / double(TextBytes());
}

void PlainSqliteSearch(benchmark::State& state) {
    sqlite3* db = Database().OpenPlain();
    // The columns of the sixteen fields, found by name once.
    sqlite3_stmt* named = nullptr;
    sqlite3_prepare_v2(db, kSearch, -1, &named, nullptr);
    const std::vector<int> fields = ColumnPositions(named, CustomerTable::ColumnNames());
    sqlite3_finalize(named);
    Search(db, [](sqlite3_stmt*) {});
    for (auto _ : state) {
        size_t bytes = 0;
        Search(db, [&](sqlite3_stmt* stmt) {
            for (int c : fields) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += size_t(sqlite3_column_bytes(stmt, c));
            }
        });
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(PlainSqliteSearch)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(AccessDbSearch)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TextBytes();
    // Repetitions in random order: both sides of the ratio meet the same load.
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    return RunWithRatios(
        int(args.size()), args.data(),
        {{"address search and read of 16 fields through CAccessDb (mirror attached) vs lean plain SQLite",
          {"AccessDbSearch/min_time:0.500/repeats:7_median",
           "PlainSqliteSearch/min_time:0.500/repeats:7_median"}}});
}
