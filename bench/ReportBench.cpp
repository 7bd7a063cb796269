// A year's report by month and package over 100,000 seeded records, on the encrypted file and on
// a PostgreSQL server the benchmark starts itself:
//  1. on the file, the report as the window's job reads it (a connection of its own opened, the
//     records added up in chunks of 编号, the groups folded into lines) against the same grouped
//     statement in one piece on the plain SQLite API with the program's date function (the
//     physical limit of the work), and against the sqlcipher shell, which lacks that function and
//     runs the statement with SQLite's own date() in its place (the same parse of a date text per
//     row), timed by the shell's own timer after the key;
//  2. on the server, the report as the job reads it (the connection opened) against psql running
//     the same grouped statement, its start and connection included, as a user would run it;
//  3. the same by 佳期, which the server's new index covers;
//  4. what the user feels: the real main window on the file (offscreen, painted, the mirror
//     attached) with its search index built, "统计报表..." chosen from its menu until the report
//     window shows this year's report, with nothing else running or while an automatic backup has
//     just started (the report's job queues behind it); and the longest the window's event loop
//     was held meanwhile. Against the plain statement of 1.
// Connections are opened again and again in one process, as in the program, which lets the
// allocator keep the freed memory of the page cache before (KeepFreedPageCacheMemory).
// Nothing here has a fixed delay. Ratios are of the medians of repetitions that run interleaved.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "ServerDatabase.h"
#include "db/DataSourceOpen.h"
#include "db/core/StatementParser.h"
#include "db/file/RawKeyCache.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqliteRenderer.h"
#include "db/file/StoredDate.h"
#include "db/server/PgConnection.h"
#include "db/server/PgRenderer.h"
#include "db/server/ServerSchema.h"
#include "reports/core/StudioReport.h"
#include "support/PgTestServer.h"
#include "app/MainDlg.h"
#include "autobackup/AutoBackup.h"
#include "reports/widgets/ReportDlg.h"
#include "search/CustomerSearch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const int kRecords = 100000;

BenchDatabase& File() {
    static BenchDatabase db(kRecords);
    return db;
}

const PgTestDatabase& Server() {
    return SeededServerDatabase(kRecords);
}

ReportRequest YearByPackage(CustomerTable::ListColumn date) {
    return {ReportPeriod::Of(PeriodUnit::Year, 2025, 1, 2025, 1), date, Breakdown::Package, true};
}

// The grouped statement of the report in one piece, its dates written in, in each engine's SQL.
QString WholeStatement(CustomerTable::ListColumn date, bool server) {
    const QString column = "cdate(" + CustomerTable::ColumnName(date) + ")";
    const QString text = QString("SELECT substr(%1, 1, 7), vip, 满意度, 套系名称, count(*), sum(套系金额), "
                                 "sum(前后期消费总额) FROM 列表 WHERE (%1 BETWEEN '2025-01-01' AND '2025-12-31' OR "
                                 "%1 BETWEEN '2024-01-01' AND '2024-12-31' OR %1 IS NULL) GROUP BY substr(%1, 1, "
                                 "7), vip, 满意度, 套系名称")
                             .arg(column);
    QString error;
    const Sql::Statement statement = *StatementParser::Parse(text, {}, &error);
    return server ? PgRenderer().Render(statement) : SqliteRenderer().Render(statement);
}

void ReadReport(benchmark::State& state, const DataSource& source, CustomerTable::ListColumn date) {
    size_t lines = 0;
    for (auto _ : state) {
        QString error;
        const std::unique_ptr<DbConnection> connection = OpenDataSource(source, &error);
        StudioReport report;
        if (!connection || !report.Read(*connection, YearByPackage(date))) {
            state.SkipWithError("the report could not be read");
            return;
        }
        lines = report.Lines().size();
    }
    state.counters["lines"] = double(lines);
}

void FileReport(benchmark::State& state) {
    ReadReport(state, {File().DbPath(), DatabasePassword(), {}}, CustomerTable::COL_SHOOT);
}

// A connection of its own each time, as the report's, given the derived key as the program's is.
void FilePlainStatement(benchmark::State& state) {
    const QByteArray key = RawKeyCache::RawKey(File().DbPath(), DatabasePassword());
    const QByteArray path = File().DbPath().toUtf8();
    const QByteArray sql = WholeStatement(CustomerTable::COL_SHOOT, false).toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        StoredDate::RegisterFunctions(db);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        while (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

void FileShell(benchmark::State& state) {
    const QByteArray key = RawKeyCache::RawKey(File().DbPath(), DatabasePassword());
    const QByteArray statement = WholeStatement(CustomerTable::COL_SHOOT, false).replace("cdate(", "date(").toUtf8();
    const QByteArray script = "PRAGMA key = \"" + key +
                              "\";\nPRAGMA cipher_page_size = 4096;\nSELECT count(*) FROM sqlite_master;\n"
                              ".output /dev/null\n.timer on\n" +
                              statement + ";\n";
    const QRegularExpression runTime("Run Time: real ([0-9.]+)");
    for (auto _ : state) {
        QProcess shell;
        shell.start("sqlcipher", {File().DbPath()});
        shell.write(script);
        shell.closeWriteChannel();
        shell.waitForFinished();
        const QString output = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
        const QRegularExpressionMatch match = runTime.match(output);
        if (!match.hasMatch()) {
            state.SkipWithError("the sqlcipher shell gave no time (is the package sqlcipher installed?)");
            return;
        }
        state.SetIterationTime(match.captured(1).toDouble());
    }
}

void ServerReport(benchmark::State& state) {
    ReadReport(state, {{}, {}, Server().ConnectionText()}, CustomerTable::COL_SHOOT);
}

void ServerReportByWedding(benchmark::State& state) {
    ReadReport(state, {{}, {}, Server().ConnectionText()}, CustomerTable::COL_WEDDING);
}

void RunPsql(benchmark::State& state, CustomerTable::ListColumn date) {
    const QStringList args = {"-X", "-q", "-A", "-t", "-o", "/dev/null", "-d", Server().ConnectionText(),
                              "-c", WholeStatement(date, true)};
    const QString psql = QStandardPaths::findExecutable("psql");
    for (auto _ : state) {
        QProcess process;
        process.start(psql, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("psql failed");
    }
}

void ServerPsql(benchmark::State& state) {
    RunPsql(state, CustomerTable::COL_SHOOT);
}

void ServerPsqlByWedding(benchmark::State& state) {
    RunPsql(state, CustomerTable::COL_WEDDING);
}

// The main window where it stands after a login, its search index built.
bool ShowWithIndex(CMainDlg& window) {
    window.CreateControls();
    window.RefreshMirror();
    window.FillList();
    window.show();
    auto* search = window.findChild<CustomerSearch*>("m_search");
    search->Rebuild();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([search] { return search->Ready(); }, 60000);
}

// A fresh data folder as far as the automatic backups go, so one is due.
void ForgetBackups() {
    QFile::remove(File().ProgramDir() + "/autobackup.ini");
    QDir(File().ProgramDir() + "/backups").removeRecursively();
}

void ReportWindow(benchmark::State& state) {
    const bool backup = state.range(0) == 1;
    double longestStall = 0;
    int backupsRunning = 0;
    for (auto _ : state) {
        ForgetBackups();
        CMainDlg window;
        if (!ShowWithIndex(window)) {
            state.SkipWithError("the window did not show its index built");
            return;
        }
        if (backup) {
            window.AutomaticBackups()->Start();
            backupsRunning += window.AutomaticBackups()->Running() ? 1 : 0;
        }
        QEventLoop loop;
        QElapsedTimer watch;
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        watch.start();
        sinceTick.start();
        tick.start(10);
        window.OnCommand(CMainDlg::ID_REPORTS);
        QObject::connect(window.Reports(), &ReportDlg::ReadEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime(double(watch.nsecsElapsed()) * 1e-9);
        longestStall = std::max(longestStall, double(stall) / 1e6 - 10);
        if (!QTest::qWaitFor([&] { return !window.AutomaticBackups()->Running(); }, 60000))
            state.SkipWithError("the automatic backup did not end");
    }
    state.counters["stall_ms"] = longestStall;
    if (backup)
        state.counters["backups_running"] = backupsRunning;
}

} // namespace

BENCHMARK(ReportWindow)->ArgName("backup")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FileReport)->Unit(benchmark::kMillisecond);
BENCHMARK(FilePlainStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(FileShell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ServerReport)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerPsql)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerReportByWedding)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerPsqlByWedding)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeepFreedPageCacheMemory(); // as the program does at start
    File();
    Server();
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    return RunWithRatios(int(args.size()), args.data(),
                         {{"file: the report vs the same statement on the plain API", {"FileReport_median", "FilePlainStatement_median"}},
                          {"file: the report vs the sqlcipher shell", {"FileReport_median", "FileShell/iterations:10/manual_time_median"}},
                          {"server: the report vs psql", {"ServerReport_median", "ServerPsql_median"}},
                          {"server by 佳期: the report vs psql", {"ServerReportByWedding_median", "ServerPsqlByWedding_median"}},
                          {"the window's report, index built, vs the plain statement",
                           {"ReportWindow/backup:0/iterations:1/manual_time_median", "FilePlainStatement_median"}},
                          {"the window's report, index built and a backup started, vs the plain statement",
                           {"ReportWindow/backup:1/iterations:1/manual_time_median", "FilePlainStatement_median"}}},
                         {{"a year by month and package (target 200 ms)",
                           {"FileReport_median", "ServerReport_median"},
                           200}});
}
