// The events tab on 100,000 seeded records (every fifth birthday lunar): from "refresh" to the
// list of the coming 7 and 30 days filled, against a plain scan of the same eight columns of
// 列表 on the SQLite API that touches every text. Ratios are of the medians of the repetitions,
// which run interleaved; the limits are of the slowest median.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/core/SideTables.h"
#include "events/core/EventBook.h"
#include "events/core/UpcomingEvents.h"
#include "events/widgets/EventsPanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

namespace {

const int kRecords = 100000;

// Built on the first call only, the static holds the seeded database for the whole process. Every
// fifth record (编号 divisible by 5, so 20,000 of 100,000) is listed in the lunar birthdays side
// table through a plain connection. A failed insert throws, which ends the program before any
// benchmark runs.
BenchDatabase& Database() {
    static BenchDatabase db = [] {
        BenchDatabase made(kRecords);
        sqlite3* plain = made.OpenPlain();
        const QString lunar = "INSERT INTO " + SideTables::kLunarBirthdays + " (" + SideTables::kLunarId +
                              ") SELECT 编号 FROM 列表 WHERE 编号 % 5 = 0";
        const bool done =
            sqlite3_exec(plain, lunar.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(plain);
        if (!done)
            throw std::runtime_error("cannot mark the lunar birthdays");
        return made;
    }();
    return db;
}

// Only Refresh is timed. Before the loop, the panel is opened, shown and set to the argument's day
// span (7 or 30), which is looked up as the combo item's data. Afterwards the counter adds up the
// children of every top-level day item, so it counts events, not days.
void PanelFill(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    CEventsPanel panel(&access);
    panel.resize(900, 400);
    panel.show();
    auto* days = panel.findChild<QComboBox*>("m_comboDays");
    days->setCurrentIndex(days->findData(int(state.range(0))));
    for (auto _ : state)
        panel.Refresh();
    int events = 0;
    auto* tree = panel.findChild<QTreeWidget*>("m_tree");
    for (int day = 0; day < tree->topLevelItemCount(); ++day)
        events += tree->topLevelItem(day)->childCount();
    state.counters["events"] = events;
}

// The same without the panel: the events read and their done marks joined.
void EventsRead(benchmark::State& state) {
    CAccessDb access;
    access.Open(Database().DbPath(), DatabasePassword());
    EventBook book(access);
    std::vector<ListedEvent> events;
    // The vector is reused across iterations, and the counter reports the size left by the last
    // read.
    for (auto _ : state)
        book.Read(QDate::currentDate(), int(state.range(0)), events);
    state.counters["events"] = double(events.size());
}

void PlainScan(benchmark::State& state) {
    sqlite3* db = Database().OpenPlain();
    const QByteArray sql = ("SELECT " + UpcomingEvents::Columns().join(',') + " FROM 列表").toUtf8();
    size_t bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        // The statement is prepared and finalized inside each iteration, so that cost is timed as
        // well.
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                // Asking for the text forces each value's conversion to text, and DoNotOptimize
                // keeps the call from being dropped.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                bytes += size_t(sqlite3_column_bytes(statement, c));
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    // The byte count accumulates over all iterations, so dividing it by the iteration count gives
    // the text bytes of one scan.
    state.counters["bytes"] = double(bytes) / double(state.iterations());
}

} // namespace

BENCHMARK(PanelFill)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(EventsRead)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(PlainScan)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char** argv) {
    // The offscreen platform lets the panel be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Seeding happens here, before any timed loop.
    Database();
    std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
    // Each ratio divides the first median by the second. The last two entries bound the 7-day
    // median at 50 and the 30-day median at 200.
    return RunWithRatios(int(args.size()), args.data(),
                         {{"events of 7 days listed vs plain scan",
                           {"PanelFill/7/min_time:1.000_median", "PlainScan/min_time:1.000_median"}},
                          {"events of 30 days listed vs plain scan",
                           {"PanelFill/30/min_time:1.000_median", "PlainScan/min_time:1.000_median"}}},
                         {{"7 days", {"PanelFill/7/min_time:1.000_median"}, 50},
                          {"30 days", {"PanelFill/30/min_time:1.000_median"}, 200}});
}
