// The program's memory with 100,000 records listed, against the size of the database file. Each
// run is a fresh process that brings the real main window to where it stands after a login
// (controls built, mirror refreshed and attached, the first records listed, the window shown),
// then lists every record through the query panel (a search within the results of "最近客户"
// with no keyword, which finds all rows) and lets the list paint; it then reports its resident
// set (VmRSS) and its peak (VmHWM). The start picture and the login are left out: they are
// fixed-time windows that hold no records. Prints the medians of the runs and their ratio.

#include "BenchDatabase.h"
#include "app/MainDlg.h"
#include "db/SqlConnection.h"
#include "records/RecordList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRecords = 100000;
const int kRuns = 5;

// A field of /proc/self/status in bytes.
double StatusBytes(const QByteArray& field) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() * 1024;
    return 0;
}

// One run in this process on the program folder `dir`: prints "rows rss peak".
int Measure(const QString& dir) {
    KeepFreedPageCacheMemory(); // as the program does at start
    ProgramInfo::SetProgramDir(dir);
    CMainDlg window;
    window.CreateControls();
    window.RefreshMirror();
    window.FillList();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* panel = window.findChild<QWidget*>("m_findPanel");
    panel->findChild<QPushButton*>("m_buttonRecent")->click();
    panel->findChild<QCheckBox*>("m_chkWithin")->click();
    panel->findChild<QPushButton*>("m_buttonQuery")->click();
    QTest::qWait(500);
    std::printf("%d %.0f %.0f\n", window.findChild<CRecordList*>()->GetItemCount(), StatusBytes("VmRSS"),
                StatusBytes("VmHWM"));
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
    BenchDatabase database(kRecords);
    const double fileBytes = double(QFileInfo(database.DbPath()).size());
    std::vector<double> rss;
    std::vector<double> peak;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--measure", database.ProgramDir()});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            std::printf("run %d failed: %s\n", run, child.readAllStandardError().constData());
            return 1;
        }
        std::printf("run %d: %s rows, RSS %.1f MB, peak %.1f MB\n", run, figures[0].constData(),
                    figures[1].toDouble() / 1e6, figures[2].toDouble() / 1e6);
        rss.push_back(figures[1].toDouble());
        peak.push_back(figures[2].toDouble());
    }
    std::printf("database file %.1f MB; median RSS %.1f MB, median peak %.1f MB\n", fileBytes / 1e6,
                Median(rss) / 1e6, Median(peak) / 1e6);
    std::printf("RATIO RSS with 100,000 records listed vs the database file: %.3f (peak %.3f)\n",
                Median(rss) / fileBytes, Median(peak) / fileBytes);
    return 0;
}
