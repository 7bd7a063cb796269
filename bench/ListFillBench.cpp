// Filling the record list with 100,000 records through the list filling dialog against reading
// the same rows' sixteen fields through the connection layer alone; and the list's memory.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/CustomerTable.h"
#include "records/ListFillDlg.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"

#include <QApplication>

namespace {

const int kRecords = 100000;
const QString kAll = "SELECT * FROM 列表 ORDER BY 编号";

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

void ReadThroughAccessDb(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    for (auto _ : state) {
        state.PauseTiming();
        access.OpenRecordset(kAll);
        state.ResumeTiming();
        QString text;
        for (int i = 0, n = access.GetRecordCount(); i < n; ++i, access.MoveNext())
            for (const QString& column : CustomerTable::ColumnNames())
                access.GetFieldText(column, text);
    }
}

void FillThroughListFillDlg(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    CRecordList list;
    list.resize(800, 500);
    list.show();
    size_t textBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.DeleteAllItems();
        access.OpenRecordset(kAll);
        state.ResumeTiming();
        CListFillDlg fill(CListFillDlg::LISTFILL_FILL, &access, &list, nullptr, 0);
        fill.DoModal();
    }
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int column = 0; column < RecordListModel::kColumns; ++column)
            textBytes += size_t(list.GetItemText(row, column).toUtf8().size());
    state.counters["rows"] = list.GetItemCount();
    state.counters["list memory/text"] = double(list.Model()->MemoryBytes()) / double(textBytes);
}

} // namespace

BENCHMARK(ReadThroughAccessDb)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FillThroughListFillDlg)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    return RunWithRatios(argc, argv,
                         {{"fill 100,000 rows through CListFillDlg vs reading them through CAccessDb",
                           {"FillThroughListFillDlg/min_time:2.000", "ReadThroughAccessDb/min_time:2.000"}}});
}
