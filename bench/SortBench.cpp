// Sorting 100,000 list rows by a column of Chinese names through the sort dialog (its whole run,
// on a shown list) against the least the same work can cost: each text's comparison key built
// once and a std::stable_sort of the row numbers by those keys. The dialog's fixed 300 ms start
// delay is left out (set to 0): it is a pause for painting, not work.

#include "BenchSupport.h"
#include "Seeder.h"
#include "db/core/CustomerTable.h"
#include "records/CellCompare.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/SortDlg.h"

#include <QApplication>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const int kRows = 100000;
const int kNameColumn = 0; // 新郎姓名

// The rows in their seeded order, 编号 in column 11.
const std::vector<QStringList>& Rows() {
    static const std::vector<QStringList> rows = [] {
        std::vector<QStringList> made;
        Seeder seeder(20240601);
        for (int id = 1; id <= kRows; ++id) {
            QStringList texts = seeder.NextRecord();
            texts.insert(CustomerTable::COL_ID, QString::number(id));
            made.push_back(texts);
        }
        return made;
    }();
    return rows;
}

void Refill(CRecordList& list) {
    list.DeleteAllItems();
    list.Model()->BeginBatch();
    for (auto it = Rows().rbegin(); it != Rows().rend(); ++it)
        list.InsertTopItem(*it);
    list.Model()->EndBatch();
}

void StableSortKeysOnce(benchmark::State& state) {
    QStringList names;
    for (const QStringList& row : Rows())
        names.append(row[kNameColumn]);
    for (auto _ : state) {
        std::vector<CellSortKey> keys;
        keys.reserve(size_t(names.size()));
        for (const QString& name : names)
            keys.emplace_back(name);
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)].Compare(keys[size_t(b)]) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}

void SortThroughSortDlg(benchmark::State& state) {
    CRecordList list;
    list.resize(800, 500);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        Refill(list);
        state.ResumeTiming();
        CSortDlg sort(kNameColumn, 1, &list, nullptr, 0);
        sort.DoModal();
    }
    state.counters["rows"] = list.GetItemCount();
}

} // namespace

BENCHMARK(StableSortKeysOnce)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SortThroughSortDlg)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Rows();
    return RunWithRatios(
        argc, argv,
        {{"sort 100,000 rows by a name column through CSortDlg vs keys once + std::stable_sort",
          {"SortThroughSortDlg/repeats:5_median", "StableSortKeysOnce/repeats:5_median"}}});
}
