// Filling the record list with 100,000 records, the query included: through the connection layer
// (the mirror attached, as the program runs) and the list filling dialog, against the plain
// SQLite API straight into the same list widget (the statement stepped, each row's sixteen
// texts converted once and put at the top, the list told once at the end). The dialog's fixed
// 300 ms start delay is a pause for painting, not work, and is left out (set to 0); its ticks
// (five rows each) are its work and stay in. Also the list's memory against its texts.
// Ratios are of the medians of the repetitions.

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/Sqlite.h"
#include "records/ListFillDlg.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"

#include <QApplication>

namespace {

const int kRecords = 100000;
const QString kAll = "SELECT * FROM 列表 ORDER BY 编号";

BenchDatabase& Database() {
    static BenchDatabase db(kRecords);
    return db;
}

// The shown list both sides fill; made by main, so it goes before the application.
CRecordList* g_list = nullptr;

CRecordList& List() {
    return *g_list;
}

void PlainSqliteIntoList(benchmark::State& state) {
    sqlite3* db = Database().OpenPlain();
    const QByteArray sql = kAll.toUtf8();
    std::vector<int> fields;
    CRecordList& list = List();
    for (auto _ : state) {
        state.PauseTiming();
        list.DeleteAllItems();
        state.ResumeTiming();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        if (fields.empty())
            fields = ColumnPositions(stmt, CustomerTable::ColumnNames());
        list.Model()->BeginBatch();
        QStringList texts;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            texts.clear();
            for (int c : fields)
                texts.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                               sqlite3_column_bytes(stmt, c)));
            list.InsertTopItem(texts);
        }
        list.Model()->EndBatch();
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = list.GetItemCount();
    sqlite3_close(db);
}

void QueryAndFillThroughListFillDlg(benchmark::State& state) {
    CAccessDb access;
    access.SetMirrorPath(Database().MirrorPath());
    access.Open(Database().DbPath(), DatabasePassword());
    CRecordList& list = List();
    for (auto _ : state) {
        state.PauseTiming();
        list.DeleteAllItems();
        access.CloseRecordset();
        state.ResumeTiming();
        access.OpenRecordset(kAll);
        CListFillDlg fill(CListFillDlg::LISTFILL_FILL, &access, &list, nullptr, 0);
        fill.DoModal();
    }
    size_t textBytes = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int column = 0; column < RecordListModel::kColumns; ++column)
            textBytes += size_t(list.GetItemText(row, column).size()) * sizeof(char16_t);
    state.counters["rows"] = list.GetItemCount();
    state.counters["mirror"] = access.MirrorAttached();
    state.counters["list memory/UTF-16 text"] = double(list.Model()->MemoryBytes()) / double(textBytes);
}

} // namespace

BENCHMARK(PlainSqliteIntoList)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(QueryAndFillThroughListFillDlg)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Database();
    CRecordList list;
    list.resize(800, 500);
    list.show();
    g_list = &list;
    return RunWithRatios(
        argc, argv,
        {{"query and fill of 100,000 rows through CListFillDlg (mirror attached) vs plain SQLite "
          "straight into the list",
          {"QueryAndFillThroughListFillDlg/min_time:1.000/repeats:5_median",
           "PlainSqliteIntoList/min_time:1.000/repeats:5_median"}}});
}
