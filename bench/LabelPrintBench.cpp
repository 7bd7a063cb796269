// Printing 8,000 address labels (two per row, 100 pages) into a PDF file through the main window's
// command, against drawing the same texts at the same positions with QPainter on a PDF QPrinter
// directly. The command's path includes reopening the database, reading 系统设置 and the
// confirmation (answered at once); the print dialog is answered with the PDF file. Printing has no
// fixed delays.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Seeder.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SettingsTables.h"
#include "print/AddressLabels.h"
#include "print/LabelPrinter.h"
#include "print/PrinterChoice.h"
#include "records/RecordList.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

const int kLabels = 8000;

BenchDatabase& Database() {
    static BenchDatabase db(0);
    return db;
}

QString PdfPath(const char* name) {
    return Database().ProgramDir() + "/" + name;
}

// Seeded customer rows, every one selected; made by main.
CRecordList* g_list = nullptr;

CRecordList& List() {
    return *g_list;
}

void FillList(CRecordList& list) {
    Seeder seeder(20240601);
    for (int id = kLabels; id >= 1; --id) {
        QStringList texts = seeder.NextRecord();
        texts.insert(CustomerTable::COL_ID, QString::number(id));
        list.InsertTopItem(texts);
    }
    list.selectAll();
}

// The addresses in list order.
QStringList Addresses() {
    QStringList texts;
    for (int row = 0; row < List().GetItemCount(); ++row)
        texts.append(List().GetItemText(row, CustomerTable::COL_ADDRESS));
    return texts;
}

void StoreTwoPerRow() {
    CAccessDb db;
    if (db.Open(MainDatabasePath(), DatabasePassword()) != 1 ||
        db.OpenRecordset(SystemSettingsTable::SelectAll()) != 1 ||
        db.UpdateRecord({SystemSettingsTable::kLabelsPerRowColumn}, {"2"}) != 1)
        throw std::runtime_error("cannot store two labels per row");
}

int Pixels(int points, int dpi) {
    return int(std::lround(points * double(dpi) / 72.0));
}

void DrawWithQPainter(benchmark::State& state) {
    const QStringList texts = Addresses();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath("direct.pdf"));
        QPainter painter(&printer);
        const int ascent = painter.fontMetrics().ascent();
        for (int i = 0; i < texts.size(); ++i) {
            const int onPage = i % 80;
            if (i > 0 && onPage == 0)
                printer.newPage();
            painter.drawText(Pixels(onPage % 2 * 287, printer.logicalDpiX()),
                             Pixels(onPage / 2 * 20, printer.logicalDpiY()) + ascent, texts[i]);
        }
    }
}

void PrintAddressLabelsCommand(benchmark::State& state) {
    CAccessDb db;
    MessageRecorder answers;
    PdfPrinterChoice choice(PdfPath("labels.pdf"));
    for (auto _ : state)
        AddressLabelPrint(
            db, List(), [&] { return db.Open(MainDatabasePath(), DatabasePassword()); }, nullptr)
            .PrintAddressLabels();
    if (answers.messages.size() != qsizetype(state.iterations()))
        state.SkipWithError("the command showed more than its confirmation");
}

} // namespace

// Repetitions of the two alternate in random order, so that other load on the machine meets both.
BENCHMARK(DrawWithQPainter)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);
BENCHMARK(PrintAddressLabelsCommand)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    Database();
    StoreTwoPerRow();
    CRecordList list;
    FillList(list);
    g_list = &list;
    return RunWithRatios(int(args.size()), args.data(),
                         {{"8,000 labels through PrintAddressLabels vs drawing them with QPainter, medians",
                           {"PrintAddressLabelsCommand/min_time:1.000/repeats:9_median",
                            "DrawWithQPainter/min_time:1.000/repeats:9_median"}}});
}
