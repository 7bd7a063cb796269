// Backup and restore of a 100 MB customer database through the commands' copy path (copy dialog,
// temporary file, fsync, rename; the restore also checks the copy and keeps the replaced file)
// against `cp` of the same file, and against `cp` followed by an fsync of the copy, in one run.
// The copy dialog has no start delay; the restore's reload (a second copy, into the mirror) is
// left out: it is the mirror refresh's cost.
#include "BenchSupport.h"
#include "LargeDatabase.h"
#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"
#include "maintenance/BackupRestore.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

BenchDatabase& Database() {
    return HundredMegabyteDatabase();
}

QTemporaryDir& Backups() {
    static QTemporaryDir dir;
    return dir;
}

QString BackupPath() {
    return Backups().filePath("备份.gmd");
}

void Run(const QString& program, const QStringList& args) {
    if (QProcess::execute(program, args) != 0)
        throw std::runtime_error("a command failed");
}

void Cp(benchmark::State& state) {
    for (auto _ : state)
        Run("cp", {Database().DbPath(), Backups().filePath("cp.gmd")});
    state.counters["MB"] = double(QFileInfo(Database().DbPath()).size()) / (1024 * 1024);
}

void CpAndFsync(benchmark::State& state) {
    for (auto _ : state) {
        Run("cp", {Database().DbPath(), Backups().filePath("cp.gmd")});
        Run("sync", {Backups().filePath("cp.gmd")});
    }
}

void Backup(benchmark::State& state) {
    CAccessDb access;
    access.Open(MainDatabasePath(), DatabasePassword());
    MessageRecorder messages;
    for (auto _ : state) {
        FileChoiceScript files({BackupPath()});
        BackupRestore(access, nullptr, [] {}).OnBackup();
    }
    if (messages.Texts() != QStringList(state.iterations(), "成功备份数据库！"))
        state.SkipWithError("the backup failed");
}

void Restore(benchmark::State& state) {
    CAccessDb access;
    MessageRecorder messages;
    for (auto _ : state) {
        FileChoiceScript files({BackupPath()});
        BackupRestore(access, nullptr, [] {}).OnRestore();
    }
    if (messages.Texts() != QStringList(state.iterations(), "成功还原数据库！"))
        state.SkipWithError("the restore failed");
}

} // namespace

BENCHMARK(Cp)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(CpAndFsync)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    const std::string suffix = "/iterations:1/repeats:7_median";
    return RunWithRatios(argc, argv,
                         {{"backup of 100 MB vs cp", {"Backup" + suffix, "Cp" + suffix}},
                          {"restore of 100 MB vs cp", {"Restore" + suffix, "Cp" + suffix}},
                          {"backup of 100 MB vs cp + fsync", {"Backup" + suffix, "CpAndFsync" + suffix}},
                          {"restore of 100 MB vs cp + fsync", {"Restore" + suffix, "CpAndFsync" + suffix}}});
}
