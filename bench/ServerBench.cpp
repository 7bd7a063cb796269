// The program on a PostgreSQL server on this machine (Unix socket), 100,000 seeded records:
//  1. a search in 家庭地址 (about 12,000 rows) with all sixteen fields of every row read, as the
//     query panel reads them through CAccessDb on the open connection, against the psql program
//     running the same statement (its start and connection included, as a user would run it) and
//     against a lean libpq read of the same statement on an open connection (the physical limit);
//  2. a save of the record editor: the record read by its 编号 and its fifteen fields written
//     against the version read, through CAccessDb, against one plain UPDATE of the same fields.
// The program's fixed delays play no part here. Ratios are of the medians of repetitions that
// run interleaved.

#include "BenchSupport.h"
#include "ReadFields.h"
#include "ServerDatabase.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/server/PgConnection.h"
#include "db/server/PgRenderer.h"
#include "db/server/ServerSchema.h"
#include "db/core/StatementParser.h"
#include "query/QueryStatement.h"
#include "support/PgTestServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <libpq-fe.h>

#include <stdexcept>

namespace {

const int kRecords = 100000;
const QString kKeyword = "天河区";
const QString kIdQuery = "SELECT * FROM 列表 WHERE 编号 = ?";

const PgTestDatabase& Database() {
    return SeededServerDatabase(kRecords);
}

QueryStatement Search() {
    return QueryRules::Search({{CustomerTable::COL_ADDRESS, Comparison::Contains, kKeyword}}, std::nullopt);
}

void SearchReadThroughAccessDb(benchmark::State& state) {
    CAccessDb access;
    access.Open(DataSource{{}, {}, Database().ConnectionText()});
    const QueryStatement search = Search();
    int rows = 0;
    for (auto _ : state) {
        access.OpenRecordset(search.sql, search.params);
        rows = ReadAllFields(access);
    }
    state.counters["rows"] = rows;
}

// The statement as the server runs it, with the pattern written in.
QByteArray LiteralStatement() {
    const QueryStatement search = Search();
    QString error;
    return PgRenderer()
        .Render(*StatementParser::Parse(search.sql, search.params, &error))
        .replace("$1", "'" + search.params.at(0) + "'")
        .toUtf8();
}

void SearchReadPsql(benchmark::State& state) {
    const QString psql = QStandardPaths::findExecutable("psql");
    const QStringList args = {"-X", "-q",
                              "-A", "-t",
                              "-o", "/dev/null",
                              "-d", Database().ConnectionText(),
                              "-c", QString::fromUtf8(LiteralStatement())};
    for (auto _ : state) {
        QProcess process;
        process.start(psql, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("psql failed");
    }
}

void SearchReadLibpq(benchmark::State& state) {
    PGconn* conn = PQconnectdb(Database().ConnectionText().toUtf8().constData());
    const QByteArray sql = LiteralStatement();
    int rows = 0;
    for (auto _ : state) {
        PGresult* result = PQexec(conn, sql.constData());
        rows = PQntuples(result);
        const int columns = PQnfields(result);
        size_t bytes = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                bytes += size_t(PQgetlength(result, r, c));
            }
        benchmark::DoNotOptimize(bytes);
        PQclear(result);
    }
    state.counters["rows"] = rows;
    PQfinish(conn);
}

void SaveThroughAccessDb(benchmark::State& state) {
    CAccessDb access;
    access.Open(DataSource{{}, {}, Database().ConnectionText()});
    Seeder seeder(2);
    int id = 0;
    for (auto _ : state) {
        const QStringList values = seeder.NextRecord();
        access.OpenRecordset(kIdQuery, {QString::number(1 + id++ % kRecords)});
        if (!access.UpdateRecord(CustomerTable::StoredColumnNames(), values))
            state.SkipWithError("the save failed");
    }
}

void SavePlainUpdate(benchmark::State& state) {
    PGconn* conn = PQconnectdb(Database().ConnectionText().toUtf8().constData());
    QStringList sets;
    for (const QString& column : CustomerTable::StoredColumnNames())
        sets.append(column + " = $" + QString::number(sets.size() + 1));
    const QByteArray sql = QString("UPDATE 列表 SET %1 WHERE 编号 = $16").arg(sets.join(", ")).toUtf8();
    Seeder seeder(2);
    int id = 0;
    for (auto _ : state) {
        std::vector<QByteArray> texts;
        for (const QString& value : seeder.NextRecord())
            texts.push_back(value.toUtf8());
        texts.push_back(QByteArray::number(1 + id++ % kRecords));
        std::vector<const char*> values;
        for (const QByteArray& text : texts)
            values.push_back(text.constData());
        PQclear(PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0));
    }
    PQfinish(conn);
}

} // namespace

BENCHMARK(SearchReadThroughAccessDb)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchReadPsql)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchReadLibpq)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveThroughAccessDb)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePlainUpdate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Database();
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    return RunWithRatios(
        int(args.size()), args.data(),
        {{"search + read of 16 fields vs psql (target 1.5)",
          {"SearchReadThroughAccessDb_median", "SearchReadPsql_median"}},
         {"search + read of 16 fields vs lean libpq on an open connection (target 1.3)",
          {"SearchReadThroughAccessDb_median", "SearchReadLibpq_median"}},
         {"a save vs a plain UPDATE", {"SaveThroughAccessDb_median", "SavePlainUpdate_median"}}});
}
