// Searching home addresses and reading every field of every found row: through the connection
// layer against the plain SQLite API, on 100,000 seeded records.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/CustomerTable.h"
#include "db/Sqlite.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

const int kRecords = 100000;
const char* const kSearch = "SELECT * FROM 列表 WHERE 家庭地址 LIKE ?";
const QString kPattern = "%天河区%";
const QStringList& kFields = CustomerTable::ColumnNames();

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

void AccessDbSearch(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    size_t textBytes = 0;
    size_t memory = 0;
    for (auto _ : state) {
        access.OpenRecordset(kSearch, {kPattern});
        textBytes = 0;
        QString text;
        for (int i = 0, n = access.GetRecordCount(); i < n; ++i, access.MoveNext())
            for (const QString& field : kFields) {
                access.GetFieldText(field, text);
                textBytes += size_t(text.toUtf8().size());
            }
        memory = access.RecordsetMemoryBytes();
        state.counters["rows"] = access.GetRecordCount();
    }
    // All columns of 列表 are held; the two unread _id columns are a few digits each.
    state.counters["memory/text"] = double(memory) / double(textBytes);
}

void PlainSqliteSearch(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database().DbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = DatabasePassword().toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
    const QByteArray sql = QString(kSearch).toUtf8();
    const QByteArray pattern = kPattern.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        std::vector<std::string> values;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                values.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(stmt, c)));
            }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(values.data());
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(PlainSqliteSearch)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(AccessDbSearch)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Database();
    return RunWithRatios(argc, argv,
                         {{"address search and read through CAccessDb vs plain SQLite",
                           {"AccessDbSearch/min_time:2.000", "PlainSqliteSearch/min_time:2.000"}}});
}
