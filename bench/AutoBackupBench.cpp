// How long a save of one record takes while an automatic backup copies a 100 MB customer database
// in the background (the engine's online backup on a thread, as the program runs it), against the
// same saves with no backup running, in one run. A save is one record's update on its own
// connection, committed to the file as the record editor's save is. Saves come every 20 ms; the
// pause between them is outside the measured time. Reported per run: the median and the slowest
// save, and how many backups finished meanwhile (a save makes the backup start its copy again,
// so few finish while saves come this fast). And one copy with no saves, of that database and of
// one of 100 MB of short records: its time, and how long its last step held the database (the copy
// of the last pages and the count of the records, which the stream of saves never lets happen).
#include "BenchSupport.h"
#include "LargeDatabase.h"
#include "db/file/OnlineBackup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Copies the database over and over until stopped.
class BackgroundBackups {
  public:
    BackgroundBackups() : m_thread([this] { Loop(); }) {}
    ~BackgroundBackups() {
        m_stop = true;
        m_thread.join();
    }
    int Finished() const { return m_finished; }

  private:
    void Loop() {
        const QString target = m_folder.filePath("copy.gmd");
        while (!m_stop) {
            QFile::remove(target);
            if (OnlineBackup::Copy(HundredMegabyteDatabase().DbPath(), target, DatabasePassword()).copied)
                ++m_finished;
        }
    }

    QTemporaryDir m_folder;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_finished = 0;
    std::thread m_thread;
};

void Saves(benchmark::State& state) {
    SqlConnection connection;
    if (!connection.Open(HundredMegabyteDatabase().DbPath(), DatabasePassword())) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::unique_ptr<BackgroundBackups> backups;
    if (state.range(0) == 1) {
        backups = std::make_unique<BackgroundBackups>();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the copy is under way
    }
    std::vector<double> times;
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!connection.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = ?",
                                {QString::number(n), QString::number(1 + n % 1000)}))
            state.SkipWithError("a save failed");
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(Milliseconds(took));
        ++n;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
    if (backups)
        state.counters["backups_done"] = backups->Finished();
}

// 100 MB of short records (about 400,000): their count, made under the last step's lock, has
// many pages to walk.
BenchDatabase& ManyRecordsDatabase() {
    static BenchDatabase db = [] {
        BenchDatabase grown(1000);
        while (QFileInfo(grown.DbPath()).size() < 100 * 1024 * 1024) {
            SqlConnection connection;
            if (!connection.Open(grown.DbPath(), DatabasePassword()) ||
                !connection.ExecuteNative(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                    "INSERT INTO 列表 (家庭地址, 备注) SELECT hex(randomblob(40)), hex(randomblob(60)) FROM "
                    "n"))
                throw std::runtime_error("cannot grow the bench database");
        }
        return grown;
    }();
    return db;
}

// One copy with nothing else going on: how long saves must leave the database alone for a copy to
// finish, and how long its last step (copy and count) held the database, which is the longest a
// save waits for it.
void CopyAlone(benchmark::State& state) {
    const QString database =
        state.range(0) == 1 ? ManyRecordsDatabase().DbPath() : HundredMegabyteDatabase().DbPath();
    QTemporaryDir folder;
    double lastStepMs = 0;
    for (auto _ : state) {
        const QString target = folder.filePath("copy.gmd");
        QFile::remove(target);
        const OnlineBackup::Result copy = OnlineBackup::Copy(database, target, DatabasePassword());
        if (!copy.copied)
            state.SkipWithError("the copy failed");
        lastStepMs = std::max(lastStepMs, Milliseconds(copy.lastStepHeld));
    }
    state.counters["last_step_ms"] = lastStepMs;
}

} // namespace

BENCHMARK(CopyAlone)
    ->ArgName("many_short_records")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Saves)
    ->ArgName("during_backup")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HundredMegabyteDatabase();
    const std::string suffix = "/iterations:400/repeats:3/manual_time_median";
    return RunWithRatios(argc, argv,
                         {{"mean save during a backup vs alone",
                           {"Saves/during_backup:1" + suffix, "Saves/during_backup:0" + suffix}}});
}
