// A save of one record as the editor makes it (read by 编号, all fifteen fields written, to the
// database and its mirror) with its change history written beside it, against the same save as
// it was before the program kept a history: the record's update on the database and on the
// mirror alone. The history already holds 300,000 rows and the trash 30,000 records, so a long
// history shows if it slows a save. Target: at most 1.3 times the save without history.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Seeder.h"
#include "db/core/SideTables.h"
#include "db/core/StaticResultSet.h"

#include <QCoreApplication>

namespace {

const QString kIdQuery = "SELECT * FROM 列表 WHERE 编号 = ?";
constexpr int kHistoryRows = 300000;
constexpr int kTrashRows = 30000;

const BenchDatabase& Database() {
    static const BenchDatabase* db = [] {
        auto* made = new BenchDatabase(BenchRecords(10000));
        SqlConnection connection;
        if (!connection.Open(made->DbPath(), DatabasePassword()) ||
            !connection.ExecuteNative(
                QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO 修改历史 (时间, 用户, 电脑, 记录编号, 字段, 旧内容, 新内容, 操作, 步骤) "
                        "SELECT '2026-01-01 10:00:00', 'admin', '前台', 1 + i % 10000, '联系电话', "
                        "hex(randomblob(6)), hex(randomblob(6)), '修改', hex(randomblob(16)) FROM n")
                    .arg(kHistoryRows)) ||
            !connection.ExecuteNative(
                QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO 回收站 (编号, 新郎姓名, 备注, 删除时间) "
                        "SELECT 100000 + i, '张三', hex(randomblob(100)), '2026-01-01 10:00:00' FROM n")
                    .arg(kTrashRows)))
            throw std::runtime_error(connection.LastError().toStdString());
        made->MirrorPath();
        return made;
    }();
    return *db;
}

QString NextId(int& id) {
    return QString::number(1 + id++ % BenchRecords(10000));
}

void SaveWithHistory(benchmark::State& state) {
    CAccessDb access;
    access.SetMirrorPath(Database().MirrorPath());
    if (!access.Open(Database().DbPath(), DatabasePassword()))
        state.SkipWithError("the database does not open");
    access.History().SetAuthor("admin", "前台");
    Seeder seeder(2);
    int id = 0;
    for (auto _ : state) {
        const QStringList values = seeder.NextRecord();
        if (!access.OpenRecordset(kIdQuery, {NextId(id)}) ||
            !access.UpdateRecord(CustomerTable::StoredColumnNames(), values))
            state.SkipWithError("the save failed");
    }
    state.counters["history_rows"] = access.OpenRecordset("SELECT count(*) AS n FROM 修改历史")
                                         ? double(access.GetFieldInt("n"))
                                         : 0;
}

// What a save wrote before the history: the row through the result set, then the mirror's row.
void SaveWithoutHistory(benchmark::State& state) {
    SqlConnection database;
    SqlConnection mirror;
    if (!database.Open(Database().DbPath(), DatabasePassword()) ||
        !mirror.Open(Database().MirrorPath(), DatabasePassword()))
        state.SkipWithError("the database does not open");
    Seeder seeder(2);
    int id = 0;
    for (auto _ : state) {
        const QStringList values = seeder.NextRecord();
        const std::unique_ptr<StaticResultSet> rows = database.Query(kIdQuery, {NextId(id)});
        if (!rows || !rows->Update(CustomerTable::StoredColumnNames(), values) ||
            !mirror.UpdateRow(CustomerTable::kTable, rows->CurrentRowid(), CustomerTable::StoredColumnNames(),
                              values, 0))
            state.SkipWithError("the save failed");
    }
}

} // namespace

BENCHMARK(SaveWithHistory)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWithoutHistory)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Database();
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    return RunWithRatios(int(args.size()), args.data(),
                         {{"a save with its history vs without (target 1.3)",
                           {"SaveWithHistory/iterations:200_median", "SaveWithoutHistory/iterations:200_median"}}});
}
