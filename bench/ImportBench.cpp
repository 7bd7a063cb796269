// 100,000 customer records brought in from a CSV sheet, as the wizard and import-records do it
// (file read, headers mapped, values read, duplicates looked for, the records and their history
// written in one step), into a database file with its mirror and into a PostgreSQL server
// database, against the tool's plain `import` of the same rows (an encrypted file copied into an
// empty server database). Each run starts from an empty target made while the clock is stopped.
// Ratios are of the medians of interleaved repetitions; the target is at most 3.

#include "BenchSupport.h"
#include "Seeder.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/SqlConnection.h"
#include "db/core/StaticResultSet.h"
#include "db/server/PgConnection.h"
#include "db/server/ServerSchema.h"
#include "filesafety/DatabaseCreation.h"
#include "filesafety/ServerData.h"
#include "import/core/ImportPlan.h"
#include "import/core/KnownRecords.h"
#include "import/core/SheetFile.h"
#include "support/PgTestServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const int kRecords = 100000;

void Require(bool ok, const QString& what) {
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

QString Quoted(QString text) {
    return '"' + text.replace('"', "\"\"") + '"';
}

// A database file with the seeded records and a CSV of the same rows, made once.
struct Source {
    QTemporaryDir dir;
    QString database;
    QString csv;

    Source() {
        Require(DatabaseCreation::Create(dir.filePath("source"), "admin", "secret1").result ==
                    DatabaseCreation::Result::Created,
                "cannot make the source database");
        database = DatabaseCreation::DatabasePathIn(dir.filePath("source"));
        SqlConnection connection;
        Seeder seeder(1);
        Require(connection.Open(database, DatabasePassword()) && seeder.AddRecords(connection, kRecords),
                connection.LastError());
        const auto rows = connection.Query("SELECT * FROM " + CustomerTable::kTable);
        Require(rows != nullptr, connection.LastError());
        QStringList lines = {CustomerTable::StoredColumnNames().join(',')};
        for (; !rows->Eof(); rows->MoveNext()) {
            QStringList fields;
            for (const QString& column : CustomerTable::StoredColumnNames()) {
                QString text;
                rows->FieldText(column, &text);
                fields.append(Quoted(text));
            }
            lines.append(fields.join(','));
        }
        csv = dir.filePath("records.csv");
        QFile file(csv);
        Require(file.open(QIODevice::WriteOnly) && file.write(lines.join('\n').toUtf8()) > 0, csv);
    }
};

const Source& TheSource() {
    static const Source source;
    return source;
}

PgTestServer& Server() {
    PgTestServer* server = PgTestServer::Instance();
    Require(server != nullptr, PgTestServer::UnavailableReason());
    return *server;
}

// The whole import of the CSV: every row added, a value that cannot be read left empty.
void Import(CAccessDb& db) {
    const SheetFile sheet = SheetFile::Read(TheSource().csv);
    KnownRecords known;
    Require(known.Read(db), db.LastError().reason);
    const ImportPlan::Plan plan = ImportPlan::Make(
        sheet.rows,
        {HeaderMapping::Map(sheet.rows.first()), ImportPlan::Duplicates::Add, ImportPlan::BadValues::LeaveEmpty},
        known);
    Require(plan.added == kRecords, "not every row was planned");
    Require(db.WriteBatch(plan.batch, nullptr) == 1, db.LastError().reason);
}

// Each target stays until the clock is stopped again: letting it go is no part of the work.
void PlainServerImport(benchmark::State& state) {
    std::unique_ptr<PgConnection> connection;
    std::unique_ptr<PgTestDatabase> target;
    for (auto _ : state) {
        state.PauseTiming();
        connection = std::make_unique<PgConnection>();
        target = Server().NewDatabase();
        Require(target && connection->Open(target->ConnectionText()), connection->LastError());
        state.ResumeTiming();
        const DataTransfer::Outcome outcome = ServerData::Import(TheSource().database, DatabasePassword(), *connection);
        Require(outcome.done, outcome.error);
    }
}

void ImportRecordsToServer(benchmark::State& state) {
    std::unique_ptr<CAccessDb> db;
    std::unique_ptr<PgTestDatabase> target;
    for (auto _ : state) {
        state.PauseTiming();
        db = std::make_unique<CAccessDb>();
        target = Server().NewDatabase();
        {
            PgConnection connection;
            Require(target && connection.Open(target->ConnectionText()) &&
                        connection.ExecuteNative(ServerSchema::CreateScript()),
                    connection.LastError());
        }
        Require(db->Open(DataSource{{}, {}, target->ConnectionText()}), db->LastError().reason);
        state.ResumeTiming();
        Import(*db);
    }
}

void ImportRecordsToFileAndMirror(benchmark::State& state) {
    std::unique_ptr<CAccessDb> db;
    std::unique_ptr<QTemporaryDir> dir;
    for (auto _ : state) {
        state.PauseTiming();
        db = std::make_unique<CAccessDb>();
        dir = std::make_unique<QTemporaryDir>();
        Require(DatabaseCreation::Create(dir->path(), "admin", "secret1").result == DatabaseCreation::Result::Created,
                "cannot make the target database");
        const QString path = DatabaseCreation::DatabasePathIn(dir->path());
        Require(QFile::copy(path, dir->filePath("mirror.gmd")), "cannot copy the mirror");
        db->SetMirrorPath(dir->filePath("mirror.gmd"));
        Require(db->Open(path, DatabasePassword()), db->LastError().reason);
        state.ResumeTiming();
        Import(*db);
    }
}

} // namespace

BENCHMARK(PlainServerImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportRecordsToServer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportRecordsToFileAndMirror)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TheSource();
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleaving});
    return RunWithRatios(
        int(args.size()), args.data(),
        {{"import of 100,000 rows into a file and its mirror vs the plain import (target 3)",
          {"ImportRecordsToFileAndMirror/iterations:1/real_time_median", "PlainServerImport/iterations:1/real_time_median"}},
         {"import of 100,000 rows into a server vs the plain import (target 3)",
          {"ImportRecordsToServer/iterations:1/real_time_median", "PlainServerImport/iterations:1/real_time_median"}}});
}
