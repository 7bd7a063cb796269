// Sorting 100,000 list rows by a column of Chinese names through the sort dialog (its whole run,
// on a shown list, with no start delay) against a plain std::stable_sort of the same 100,000
// texts with CompareCellTexts as the comparator.

#include "BenchSupport.h"
#include "Seeder.h"
#include "records/CellCompare.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/SortDlg.h"

#include <QApplication>

#include <algorithm>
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
            texts.insert(CRecordList::kIdColumn, QString::number(id));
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

void StableSortTexts(benchmark::State& state) {
    QStringList names;
    for (const QStringList& row : Rows())
        names.append(row[kNameColumn]);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList texts = names;
        texts.detach();
        state.ResumeTiming();
        std::stable_sort(texts.begin(), texts.end(),
                         [](const QString& a, const QString& b) { return CompareCellTexts(a, b) < 0; });
        benchmark::DoNotOptimize(texts.data());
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

BENCHMARK(StableSortTexts)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SortThroughSortDlg)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Rows();
    return RunWithRatios(
        argc, argv,
        {{"sort 100,000 rows by a name column through CSortDlg vs std::stable_sort of the texts",
          {"SortThroughSortDlg/min_time:2.000", "StableSortTexts/min_time:2.000"}}});
}
