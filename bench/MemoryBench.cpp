// The program's memory with 100,000 records listed (LUMESTRA_BENCH_RECORDS sets another count,
// LUMESTRA_BENCH_RUNS the number of runs), against the size of the database file. `bench_memory
// DIR` measures on a program folder seeded beforehand (lumestra-db create, then seed --count N
// with N the count set) instead of seeding one of its own. Each
// run is a fresh process that brings the real main window to where it stands after a login
// (controls built, mirror refreshed and attached, the first records listed, the window shown, the
// search index built),
// then lists every record through the query panel (a search within the results of "最近客户"
// with no keyword, which finds all rows) and lets the list paint; it then reports its resident
// set (VmRSS), its peak and its private and file-backed parts. The start picture and the login are left out:
// they are fixed-time windows that hold no records. Prints the medians of the runs and their ratio.

#include "BenchDatabase.h"
#include "app/MainDlg.h"
#include "db/file/SqlConnection.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "search/CustomerSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kRecords = BenchRecords(100000);
const int kRuns = qEnvironmentVariableIntValue("LUMESTRA_BENCH_RUNS") > 0
                      ? qEnvironmentVariableIntValue("LUMESTRA_BENCH_RUNS")
                      : 5;

// A field of /proc/self/status in bytes.
double StatusBytes(const QByteArray& field) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() * 1024;
    return 0;
}

// One run in this process on the program folder `dir`: prints the rows listed and, in bytes, the
// resident set before the search, then after it: resident set, its peak, its private (anonymous)
// and file-backed parts, the result set's and the list's own bytes.
int Measure(const QString& dir) {
    KeepFreedPageCacheMemory(); // as the program does at start
    ProgramInfo::SetProgramDir(dir);
    CMainDlg window;
    window.CreateControls();
    window.RefreshMirror();
    window.FillList();
    window.show();
    // The search index, which the login starts building, is part of what the program holds.
    auto* search = window.findChild<CustomerSearch*>("m_search");
    search->Rebuild();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([search] { return search->Ready(); }, 120000 * std::max(1, kRecords / 100000)))
        return 1;
    const double before = StatusBytes("VmRSS");
    auto* panel = window.findChild<QWidget*>("m_findPanel");
    panel->findChild<QPushButton*>("m_buttonRecent")->click();
    panel->findChild<QCheckBox*>("m_chkWithin")->click();
    panel->findChild<QPushButton*>("m_buttonQuery")->click();
    QTest::qWait(500);
    const CRecordList* list = window.findChild<CRecordList*>();
    std::printf("%d %.0f %.0f %.0f %.0f %.0f %zu %zu\n", list->GetItemCount(), before, StatusBytes("VmRSS"),
                StatusBytes("VmHWM"), StatusBytes("RssAnon"), StatusBytes("RssFile"),
                window.Database().RecordsetMemoryBytes(), list->Model()->MemoryBytes());
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--measure")
        return Measure(QString::fromLocal8Bit(argv[2]));
    std::unique_ptr<BenchDatabase> seeded;
    if (argc == 1)
        seeded = std::make_unique<BenchDatabase>(kRecords);
    const QString programDir = seeded ? seeded->ProgramDir() : QString::fromLocal8Bit(argv[1]);
    const double fileBytes = double(QFileInfo(DatabaseCreation::DatabasePathIn(programDir)).size());
    const char* const names[] = {"RSS before the search",
                                 "RSS",
                                 "peak RSS",
                                 "private (anonymous) RSS",
                                 "file-backed RSS (libraries, fonts)",
                                 "result set",
                                 "list"};
    std::vector<std::vector<double>> figures(std::size(names));
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        // The password left this process's environment when it was read; the child needs it too.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUMESTRA_DB_PASSWORD", DatabasePassword());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--measure", programDir});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 1 + qsizetype(std::size(names)) || fields[0].toInt() != kRecords) {
            std::printf("run %d failed: %s\n", run, child.readAllStandardError().constData());
            return 1;
        }
        for (size_t i = 0; i < std::size(names); ++i)
            figures[i].push_back(fields[qsizetype(i) + 1].toDouble());
    }
    std::printf("database file %.1f MB, %d records listed; medians of %d runs:\n", fileBytes / 1e6, kRecords,
                kRuns);
    for (size_t i = 0; i < std::size(names); ++i)
        std::printf("  %-36s %7.1f MB  %5.2f x the file\n", names[i], Median(figures[i]) / 1e6,
                    Median(figures[i]) / fileBytes);
    std::printf("RATIO RSS with %d records listed vs the database file: %.3f (private part %.3f)\n", kRecords,
                Median(figures[1]) / fileBytes, Median(figures[3]) / fileBytes);
    return 0;
}
