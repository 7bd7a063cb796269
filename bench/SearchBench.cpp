// The search box's index on 100,000 seeded records, each figure against a baseline of the same
// work in the same run:
//  1. building the index from the database (what start-up does in the background), against
//     reading the same records' texts alone through the same reader;
//  2. one keystroke's search: the index searched and the record list filled with the best (at
//     most 1,000) records, against the query panel's way of finding a name: a LIKE over
//     新郎姓名 through CAccessDb with every field of the rows read;
//  3. one keystroke in the real main window as the user types it: the key, the search, the list
//     filled and the whole window painted (grabbed), against the 30 ms a key may take.
// The box's 150 ms pause after the last key is a fixed delay of the program and is left out.
// The build's counters give the index's bytes, the bytes of the texts it covers (the fifteen
// searchable fields, UTF-8 as the database holds them) and their ratio.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "ReadFields.h"
#include "app/MainDlg.h"
#include "db/AccessDb.h"
#include "db/RecordReader.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "search/CustomerIndex.h"
#include "search/CustomerSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

const int kRecords = 100000;
// A name typed key by key, a phone number's digits, an address, two words, initials.
const char* const kKeystrokes[] = {"z",   "zh",   "zha",  "zhan",       "zhang",
                                   "138", "5678", "天河", "zhang 天河", "lml"};

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

size_t SearchedTextBytes(const RecordReader::Record& record) {
    size_t bytes = 0;
    for (int c = 0; c < CustomerTable::COLUMN_COUNT; ++c)
        if (c != CustomerTable::COL_ID)
            bytes += record[size_t(c)].size();
    return bytes;
}

std::unique_ptr<CustomerIndex> BuildIndex(size_t* textBytes = nullptr) {
    auto index = std::make_unique<CustomerIndex>();
    RecordReader reader;
    reader.Open({Database().DbPath(), DatabasePassword(), {}});
    reader.ReadAll([&](const RecordReader::Record& record) {
        index->Add(record);
        if (textBytes)
            *textBytes += SearchedTextBytes(record);
    });
    index->Squeeze();
    return index;
}

void ReadRecords(benchmark::State& state) {
    for (auto _ : state) {
        RecordReader reader;
        reader.Open({Database().DbPath(), DatabasePassword(), {}});
        size_t bytes = 0;
        reader.ReadAll([&](const RecordReader::Record& record) { bytes += SearchedTextBytes(record); });
        benchmark::DoNotOptimize(bytes);
    }
}

void BuildTheIndex(benchmark::State& state) {
    size_t textBytes = 0;
    size_t indexBytes = 0;
    for (auto _ : state) {
        textBytes = 0;
        const std::unique_ptr<CustomerIndex> index = BuildIndex(&textBytes);
        indexBytes = index->MemoryBytes();
    }
    state.counters["index_MB"] = double(indexBytes) / 1e6;
    state.counters["text_MB"] = double(textBytes) / 1e6;
    state.counters["index_per_text"] = double(indexBytes) / double(textBytes);
}

const CustomerIndex& Index() {
    static const std::unique_ptr<CustomerIndex> index = BuildIndex();
    return *index;
}

void Keystroke(benchmark::State& state) {
    const QString query = QString::fromUtf8(kKeystrokes[state.range(0)]);
    CRecordList list;
    list.resize(800, 500);
    list.show();
    SearchResult result;
    for (auto _ : state) {
        result = Index().Search(query);
        RecordListModel* model = list.Model();
        model->BeginBatch();
        list.DeleteAllItems();
        for (auto hit = result.hits.rbegin(); hit != result.hits.rend(); ++hit)
            list.InsertTopItem(hit->texts, hit->marks);
        model->EndBatch();
    }
    state.SetLabel(kKeystrokes[state.range(0)]);
    state.counters["found"] = result.total;
}

// The main window as it stands after the login, maximised on a common screen, with the search
// index built.
CMainDlg& Window() {
    static CMainDlg* window = [] {
        auto* made = new CMainDlg;
        made->CreateControls();
        made->RefreshMirror();
        made->FillList();
        made->resize(1366, 768);
        made->show();
        auto* search = made->findChild<CustomerSearch*>("m_search");
        search->Rebuild();
        if (!QTest::qWaitForWindowExposed(made) || !QTest::qWaitFor([search] { return search->Ready(); }, 60000))
            throw std::runtime_error("the main window did not come up with its index");
        return made;
    }();
    return *window;
}

// The last key of the word typed into the search box, Enter (which searches without the pause
// the box waits for after a key), the events the key left, and the window painted.
void KeystrokeInMainWindow(benchmark::State& state) {
    const QString query = QString::fromUtf8(kKeystrokes[state.range(0)]);
    CMainDlg& window = Window();
    auto* box = window.findChild<QLineEdit*>("m_editSearch");
    box->setFocus();
    for (auto _ : state) {
        box->setText(query.chopped(1));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, query.back());
        QApplication::sendEvent(box, &key);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
    state.SetLabel(kKeystrokes[state.range(0)]);
}

void LikeThroughAccessDb(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    int rows = 0;
    for (auto _ : state) {
        access.OpenRecordset("SELECT * FROM 列表 WHERE 新郎姓名 LIKE ?", {"%张%"});
        rows = ReadAllFields(access);
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BuildTheIndex)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Keystroke)->DenseRange(0, std::size(kKeystrokes) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeInMainWindow)->DenseRange(0, std::size(kKeystrokes) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(LikeThroughAccessDb)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    Index();
    Window();
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    std::vector<std::string> keys;
    for (size_t key = 0; key < std::size(kKeystrokes); ++key)
        keys.push_back("KeystrokeInMainWindow/" + std::to_string(key) + "_median");
    return RunWithRatios(
        int(args.size()), args.data(),
        {{"index build vs reading the records (target: build at most 2 s)",
          {"BuildTheIndex/min_time:2.000_median", "ReadRecords/min_time:2.000_median"}},
         {"slowest keystroke (\"zhang\", 92,597 found) vs a LIKE over one field through CAccessDb "
          "(target: at most 30 ms)",
          {"Keystroke/4_median", "LikeThroughAccessDb_median"}}},
        {{"slowest keystroke in the main window, painting included", keys, 30}});
}
