// Background work against the user at 100,000 seeded records (LUMESTRA_BENCH_RECORDS sets another
// count), in one run:
//  1. saves while the search index is built, while an automatic backup is written and while the
//     report window reads a year's report by month and package, each over and over as the program
//     runs them (a background job, on the same classes), against saves with nothing running. A save is one record's update through the program's database layer
//     with the mirror attached, written to both files as the record editor's save is; saves come
//     every 20 ms, the pause
//     outside the measured time. Per run: the median and the slowest save (target: the slowest at
//     most 50 ms), and how many builds or backups finished meanwhile.
//  2. the window after the login: the real main window shown with its first records, then the
//     index build and the first automatic backup started as the login starts them. Measured: the
//     longest the event loop was held (the window answering no input) for ten seconds or until
//     both were done, a minute at most (target: at most 100 ms), against the same window for ten
//     seconds with no background work.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "app/MainDlg.h"
#include "db/AccessDb.h"
#include "autobackup/AutoBackup.h"
#include "reports/widgets/ReportReading.h"
#include "search/CustomerSearch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kRecords = BenchRecords(100000);
const std::chrono::milliseconds kSaveEvery{20};
const std::chrono::milliseconds kTick{10};
const std::chrono::seconds kWatchAtLeast{10};
const std::chrono::seconds kWatchAtMost{60};

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

QString BackupSettingsFile() {
    return Database().ProgramDir() + "/autobackup.ini";
}

// A fresh data folder as far as the automatic backups go: none taken yet, so one is due.
void ForgetBackups() {
    QFile::remove(BackupSettingsFile());
    QDir(Database().ProgramDir() + "/backups").removeRecursively();
}

// One kind of background work, started again each time it has finished.
class Work {
  public:
    virtual ~Work() = default;
    // Starts the work again when it is not running; true when it had finished a round.
    virtual bool StartWhenIdle() = 0;
};

class IndexBuilds : public Work {
  public:
    bool StartWhenIdle() override {
        if (m_search.Started() && !m_search.Ready())
            return false;
        const bool finished = m_search.Started();
        m_search.Rebuild();
        return finished;
    }

  private:
    CustomerSearch m_search;
};

class AutomaticBackups : public Work {
  public:
    AutomaticBackups() {
        ForgetBackups();
        m_backups.Start();
    }
    bool StartWhenIdle() override {
        if (m_backups.Running())
            return false;
        ForgetBackups();
        m_backups.Look();
        return true;
    }

  private:
    AutoBackup m_backups;
};

class ReportReads : public Work {
  public:
    bool StartWhenIdle() override {
        if (m_reading.Busy())
            return false;
        const bool finished = m_started;
        m_reading.Start({ReportPeriod::Of(PeriodUnit::Year, 2025, 1, 2025, 1), CustomerTable::COL_SHOOT,
                         Breakdown::Package, true});
        m_started = true;
        return finished;
    }

  private:
    ReportReading m_reading{CurrentDataSource()};
    bool m_started = false;
};

std::unique_ptr<Work> MakeWork(int64_t kind) {
    switch (kind) {
    case 1:
        return std::make_unique<IndexBuilds>();
    case 2:
        return std::make_unique<AutomaticBackups>();
    case 3:
        return std::make_unique<ReportReads>();
    default:
        return nullptr;
    }
}

void Saves(benchmark::State& state) {
    CAccessDb access;
    access.SetMirrorPath(Database().MirrorPath());
    if (access.Open(Database().DbPath(), DatabasePassword()) != 1 || !access.MirrorAttached()) {
        state.SkipWithError("cannot open the database with its mirror");
        return;
    }
    const std::unique_ptr<Work> work = MakeWork(state.range(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the work is under way
    std::vector<double> times;
    int rounds = 0;
    int n = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        if (work && work->StartWhenIdle())
            ++rounds;
        const auto start = Clock::now();
        if (access.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = ?",
                           {QString::number(n), QString::number(1 + n * 97 % kRecords)}) != 1)
            state.SkipWithError("a save failed");
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(Milliseconds(took));
        ++n;
        std::this_thread::sleep_for(kSaveEvery);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
    if (work)
        state.counters["rounds_done"] = rounds;
}

// The longest gap between two ticks of a timer beyond its interval, for `atLeast` and then while
// `busy` holds, a minute at most.
double LongestStall(const std::function<bool()>& busy, std::chrono::milliseconds atLeast, double* seconds) {
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer watch;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
        const auto elapsed = std::chrono::milliseconds(watch.elapsed());
        if ((elapsed >= atLeast && !busy()) || elapsed >= kWatchAtMost)
            loop.quit();
    });
    watch.start();
    sinceTick.start();
    tick.start(kTick);
    loop.exec();
    *seconds = double(watch.elapsed()) / 1000;
    return std::max(0.0, double(longest) / 1e6 - double(kTick.count()));
}

// The main window where it stands after a login, before the login's background work.
bool ShowAfterLogin(CMainDlg& window) {
    window.CreateControls();
    window.RefreshMirror();
    window.FillList();
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

void WindowAfterLogin(benchmark::State& state) {
    const bool background = state.range(0) == 1;
    double stallMs = 0;
    double seconds = 0;
    for (auto _ : state) {
        ForgetBackups();
        CMainDlg window;
        if (!ShowAfterLogin(window)) {
            state.SkipWithError("the window did not show");
            break;
        }
        auto* search = window.findChild<CustomerSearch*>("m_search");
        if (background) {
            // What the login starts once the list is filled.
            search->Rebuild();
            window.AutomaticBackups()->Start();
        }
        const double stall = LongestStall(
            [&] { return background && (!search->Ready() || window.AutomaticBackups()->Running()); },
            kWatchAtLeast, &seconds);
        state.SetIterationTime(stall / 1000);
        stallMs = std::max(stallMs, stall);
    }
    state.counters["stall_ms"] = stallMs;
    state.counters["watched_s"] = seconds;
}

} // namespace

BENCHMARK(Saves)
    ->ArgName("during")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(250)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(WindowAfterLogin)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    const std::string saves = "Saves/during:%1/iterations:250/repeats:3/manual_time_median";
    const auto name = [&](int kind) { return QString::fromStdString(saves).arg(kind).toStdString(); };
    return RunWithRatios(argc, argv,
                         {{"median save during an index build vs alone", {name(1), name(0)}},
                          {"median save during an automatic backup vs alone", {name(2), name(0)}},
                          {"median save while reports are read vs alone", {name(3), name(0)}},
                          {"longest event-loop stall after the login, with the background work vs without",
                           {"WindowAfterLogin/background:1/iterations:1/repeats:3/manual_time_median",
                            "WindowAfterLogin/background:0/iterations:1/repeats:3/manual_time_median"}}});
}
