// The query panel on 100,000 seeded records, each figure against a baseline of the same work in
// the same run:
//  1. a search in 家庭地址 within the results (about 12,000 rows), from the click on "查询" to the
//     list filled, against reading the same rows' sixteen fields through CAccessDb;
//  2. a second, different search (天河区 has run before, so the decrypted pages are cached) read
//     through CAccessDb, against the same statement on the plain SQLite API over an unencrypted
//     copy of the file with the same page size;
//  3. the shoot-date range alone over every record (cdate on both sides), against a plain text
//     comparison of the same column, both stepped through on one connection.
// The list filling dialog's 300 ms start delay is a fixed pause of the program and is left out
// (set to 0). Ratios are of the medians of the repetitions, which run interleaved.

#include "BenchDatabase.h"
#include "ReadFields.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"
#include "query/FindPanel.h"
#include "query/QueryStatement.h"
#include "records/RecordList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const int kRecords = 100000;
const QString kFirstKeyword = "天河区";
const QString kSecondKeyword = "越秀区";
const ShootDateRange kShootRange{{2010, 1, 1}, {2015, 12, 31}};

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

// The same records in a file without encryption, page for page: the engine's own export into a
// file with the same page size.
QString PlainCopyPath() {
    static const QString path = [] {
        const QString plain = Database().ProgramDir() + "/plain.db";
        // An empty file for the export to fill: the connection does not create files.
        QFile(plain).open(QIODevice::WriteOnly);
        SqlConnection connection;
        connection.Open(Database().DbPath(), DatabasePassword());
        SqlStatement pageSize(connection.Handle(), "PRAGMA page_size");
        pageSize.Step();
        const QString quoted = "'" + QString(plain).replace("'", "''") + "'";
        if (!connection.ExecuteNative(
                QString("ATTACH DATABASE %1 AS plain KEY ''; PRAGMA plain.page_size = %2; "
                        "SELECT sqlcipher_export('plain'); DETACH DATABASE plain;")
                    .arg(quoted)
                    .arg(sqlite3_column_int(pageSize.Handle(), 0))))
            throw std::runtime_error(connection.LastError().toStdString());
        return plain;
    }();
    return path;
}

QueryStatement AddressSearch(const QString& keyword) {
    return QueryRules::Search({{CustomerTable::COL_ADDRESS, Comparison::Contains, keyword}}, std::nullopt);
}

// Searches `keyword` through CAccessDb and reads every row, after one search for 天河区.
void SearchThroughAccessDb(benchmark::State& state, const QString& keyword) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    const QueryStatement first = AddressSearch(kFirstKeyword);
    access.OpenRecordset(first.sql, first.params);
    const QueryStatement search = AddressSearch(keyword);
    int rows = 0;
    for (auto _ : state) {
        access.OpenRecordset(search.sql, search.params);
        rows = ReadAllFields(access);
    }
    state.counters["rows"] = rows;
}

void ReadThroughAccessDb(benchmark::State& state) {
    SearchThroughAccessDb(state, kFirstKeyword);
}

// Within the results of "最近客户" the search covers the whole table with no date range.
void ClickToListFilled(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    CRecordList list;
    list.resize(800, 500);
    list.show();
    CFindPanel panel(&list, &access);
    panel.SetFillStartDelay(0);
    auto* recent = panel.findChild<QPushButton*>("m_buttonRecent");
    auto* query = panel.findChild<QPushButton*>("m_buttonQuery");
    auto* field = panel.findChild<QComboBox*>("m_comboField");
    recent->click();
    panel.findChild<QCheckBox*>("m_chkWithin")->click();
    field->setCurrentIndex(field->findText("家庭地址"));
    panel.findChild<QLineEdit*>("m_editKeyword")->setText(kFirstKeyword);
    for (auto _ : state) {
        state.PauseTiming();
        recent->click(); // forgets the previous search's condition
        list.DeleteAllItems();
        state.ResumeTiming();
        query->click();
    }
    state.counters["rows"] = list.GetItemCount();
}

void SecondSearchThroughAccessDb(benchmark::State& state) {
    SearchThroughAccessDb(state, kSecondKeyword);
}

// Every column of every row read as text, as lean as the API allows.
void SecondSearchPlainUnencrypted(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(PlainCopyPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 QString("PRAGMA cache_size = -%1").arg(SqlConnection::kPageCacheKib).toUtf8().constData(),
                 nullptr, nullptr, nullptr);
    const QueryStatement second = AddressSearch(kSecondKeyword);
    const QByteArray sql = second.sql.toUtf8();
    const QByteArray pattern = second.params.at(0).toUtf8();
    size_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        const int columns = sqlite3_column_count(stmt);
        size_t bytes = 0;
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += size_t(sqlite3_column_bytes(stmt, c));
            }
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
    sqlite3_close(db);
}

// Steps through the rows a statement finds on one warm connection; returns how many.
int StepThrough(SqlConnection& connection, const QString& sql, const QStringList& params) {
    SqlStatement stmt(connection.Handle(), sql);
    int rows = 0;
    if (stmt.Bind(params))
        while (stmt.Step())
            ++rows;
    return rows;
}

void RangeStep(benchmark::State& state, const QString& sql, const QStringList& params) {
    SqlConnection connection;
    connection.Open(Database().DbPath(), DatabasePassword());
    StepThrough(connection, sql, params);
    int rows = 0;
    for (auto _ : state)
        rows = StepThrough(connection, sql, params);
    state.counters["rows"] = rows;
}

void ShootRangeAsDates(benchmark::State& state) {
    const QueryStatement statement = QueryRules::Search({}, kShootRange);
    RangeStep(state, statement.sql, statement.params);
}

void ShootRangeAsText(benchmark::State& state) {
    RangeStep(state, "SELECT * FROM 列表 WHERE 拍摄时间 BETWEEN ? AND ?", {"2010-01-01", "2015-12-31"});
}

// Prints the ratio of the medians of each pair of benchmarks after the run, by wall-clock time
// and by the process's CPU time (the steadier of the two on a machine shared with other work;
// everything measured runs on one thread).
class MedianRatios : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                m_real[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
                m_cpu[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* label, const std::string& product, const std::string& baseline) {
        std::printf("RATIO %s: wall %.3f, cpu %.3f  (median %s / median %s, %zu runs)\n", label,
                    Median(m_real, product) / Median(m_real, baseline),
                    Median(m_cpu, product) / Median(m_cpu, baseline), product.c_str(), baseline.c_str(),
                    m_real[product].size());
    }

  private:
    using Times = std::map<std::string, std::vector<double>>;
    static double Median(Times& times, const std::string& name) {
        std::vector<double>& values = times[name];
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    Times m_real;
    Times m_cpu;
};

} // namespace

BENCHMARK(ReadThroughAccessDb)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(ClickToListFilled)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(SecondSearchThroughAccessDb)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(SecondSearchPlainUnencrypted)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(ShootRangeAsDates)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(ShootRangeAsText)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    PlainCopyPath();
    // Five repetitions in random order by default, so both sides of a ratio meet the same load;
    // flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleaving});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("click on 查询 to list filled vs reading the rows through CAccessDb (target 3)",
                        "ClickToListFilled", "ReadThroughAccessDb");
    reporter.PrintRatio("second search through CAccessDb vs plain SQLite, unencrypted (target 1.5)",
                        "SecondSearchThroughAccessDb", "SecondSearchPlainUnencrypted");
    reporter.PrintRatio("shoot-date range with cdate vs text comparison (target 2)", "ShootRangeAsDates",
                        "ShootRangeAsText");
    benchmark::Shutdown();
    return 0;
}
