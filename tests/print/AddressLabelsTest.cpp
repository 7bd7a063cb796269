/*
 * Drives the address-label print command end to end. The fixture fills a CRecordList with
 * addresses and stores the labels-per-row text in a test database. It answers the print dialog
 * with a PDF path and reads the words back out of that PDF. Grid cases check the confirmation
 * question and where each label lands, cancel cases check that no file is written when any step
 * stops the job, and single tests cover dashes, empty cells, selection order, long and Chinese
 * text, and refused pages. Positions are compared in whole points from the printable origin, so a
 * label's place is a column edge plus a 20-point row pitch.
 */
#include "print/AddressLabels.h"
#include "PrintedPdf.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "print/PrinterChoice.h"
#include "records/RecordList.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A label as read back from the PDF: its text and the top-left corner of its text in whole points
// from the top-left corner of the printable area.
struct PrintedLabel {
    QString text;
    QPoint points;
    bool operator==(const PrintedLabel&) const = default;
};

// Lets gtest show a label as its text and point position when an equality check fails.
void PrintTo(const PrintedLabel& label, std::ostream* os) {
    *os << '"' << label.text.toStdString() << "\" at (" << label.points.x() << ", " << label.points.y()
        << ')';
}

// Builds the confirmation text expected before printing; for 81 labels two per row the arguments
// are 81, 2 and 80.
QString Question(int records, int pages, int perPage) {
    return QString("你总共选择了 %1 条记录，分 %2 页打印，每页 %3 条，是否继续？")
        .arg(records)
        .arg(pages)
        .arg(perPage);
}

// The command on a record list and a connection of its own, with a PDF file as the printer.
class AddressLabelsTest : public ::testing::Test {
  protected:
    // Writes the raw text into every row of the settings table, so cases can store values that are
    // not numbers at all.
    void SetLabelsPerRow(const QString& stored) const {
        db.Exec(db.DbPath(), "UPDATE 系统设置 SET 每行打印条数 = ?", {stored});
    }
    // The list shows `addresses` top to bottom, every row selected unless told otherwise.
    void ShowAddresses(const QStringList& addresses, bool select = true) {
        // Rows are inserted from the last address up because each goes on top, leaving
        // addresses[0] as the first row; ids run from 1 in list order and every other column holds
        // "x".
        for (int i = int(addresses.size()) - 1; i >= 0; --i) {
            QStringList row(CustomerTable::COLUMN_COUNT, "x");
            row[CustomerTable::COL_ADDRESS] = addresses[i];
            row[CustomerTable::COL_ID] = QString::number(i + 1);
            list.InsertTopItem(row);
        }
        if (select)
            list.selectAll();
    }
    // Builds the command with a factory that opens the main database, and runs it at once, so each
    // call starts from a fresh command.
    void Print() {
        AddressLabelPrint(
            access, list, [this] { return access.Open(MainDatabasePath(), DatabasePassword()); }, nullptr)
            .PrintAddressLabels();
    }
    // The print dialog answered with the PDF file.
    void PrintIntoPdf() {
        // The choice lives only until Print returns, so the dialog answer applies to this job
        // alone.
        PdfPrinterChoice choice(Pdf());
        Print();
    }
    QString Pdf() const { return pdfDir.filePath("labels.pdf"); }
    // Each word's offset from the printable origin is rounded to whole points so it can be
    // compared exactly with grid positions; there is one inner list per PDF page, in the order
    // ReadPdfWords gives.
    QList<QList<PrintedLabel>> PrintedPages() const {
        const QPointF origin = PrintableOrigin();
        QList<QList<PrintedLabel>> pages;
        for (const PdfPage& page : ReadPdfWords(Pdf())) {
            pages.append(QList<PrintedLabel>());
            for (const PdfWord& word : page)
                pages.last().append({word.text, QPointF(word.x - origin.x(), word.y - origin.y()).toPoint()});
        }
        return pages;
    }

    // Members are destroyed in reverse order, so access and list go before pdfDir, messages and
    // db.
    TestDatabase db;
    MessageRecorder messages;
    QTemporaryDir pdfDir;
    CRecordList list;
    WindowDb access;
};

// One grid case gives the stored text, the label count, the expected count on each page and the
// left edge of each column.
struct GridCase {
    const char* name;
    const char* stored; // 每行打印条数
    int labels;
    QList<int> pageSizes;
    QList<int> columns; // left edges in points
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.labels << " labels, stored \"" << c.stored << '"';
}

class AddressLabelGridTest : public AddressLabelsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(AddressLabelGridTest, LabelsFillRowsOfTheColumnsTwentyPointsApartInListOrder) {
    const GridCase& c = GetParam();
    SetLabelsPerRow(QString::fromUtf8(c.stored));
    QStringList addresses;
    for (int i = 1; i <= c.labels; ++i)
        addresses.append(QString("L%1").arg(i));
    ShowAddresses(addresses);
    PrintIntoPdf();

    // The question names the first page's count: the page capacity when labels overflow it,
    // otherwise the label count itself.
    const int perPage = c.pageSizes.first();
    const Message question{Question(c.labels, int(c.pageSizes.size()), perPage), "确认打印",
                           MessageButtons::OkCancel, MessageIcon::None};
    EXPECT_EQ(messages.messages, QList<Message>{question});
    QList<QList<PrintedLabel>> expected;
    // Expected places follow list order: index i sits at onPage = i % perPage, in column onPage %
    // perRow and row onPage / perRow; with two columns, i = 3 goes to (287, 20).
    for (int i = 0; i < c.labels; ++i) {
        if (i % perPage == 0)
            expected.append(QList<PrintedLabel>());
        const int onPage = i % perPage;
        const int perRow = int(c.columns.size());
        expected.last().append({addresses[i], QPoint(c.columns[onPage % perRow], onPage / perRow * 20)});
    }
    const QList<QList<PrintedLabel>> printed = PrintedPages();
    // Page counts must match before pages are compared side by side.
    ASSERT_EQ(printed.size(), c.pageSizes.size());
    for (int page = 0; page < printed.size(); ++page) {
        EXPECT_EQ(printed[page].size(), c.pageSizes[page]) << "page " << page + 1;
        EXPECT_EQ(printed[page], expected[page]) << "page " << page + 1;
    }
}

// Stored "0" and non-numeric text fall back to one column, and "5" gives two; 41 labels one per
// row spill one label onto a second page.
INSTANTIATE_TEST_SUITE_P(AddressLabels, AddressLabelGridTest,
                         ::testing::Values(GridCase{"TwoPerRow81", "2", 81, {80, 1}, {0, 287}},
                                           GridCase{"OnePerRow3", "1", 3, {3}, {0}},
                                           GridCase{"OnePerRow41", "1", 41, {40, 1}, {0}},
                                           GridCase{"TwoPerRow3", "2", 3, {3}, {0, 287}},
                                           GridCase{"StoredZeroPrintsOnePerRow", "0", 3, {3}, {0}},
                                           GridCase{"StoredTextPrintsOnePerRow", "两条", 3, {3}, {0}},
                                           GridCase{"StoredFivePrintsTwoPerRow", "5", 5, {5}, {0, 287}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty third cell prints no word yet still takes position 2, so A4 at index 3 lands in the
// right column of the second row.
TEST_F(AddressLabelsTest, ADashAndAnEmptyCellKeepTheirPlaceInTheGrid) {
    SetLabelsPerRow("2");
    ShowAddresses({"A1", "-", "", "A4"});
    PrintIntoPdf();
    EXPECT_EQ(PrintedPages(),
              (QList<QList<PrintedLabel>>{{{"A1", {0, 0}}, {"-", {287, 0}}, {"A4", {287, 20}}}}));
}

TEST_F(AddressLabelsTest, OnlySelectedRowsPrintInListOrder) {
    SetLabelsPerRow("1");
    ShowAddresses({"R1", "R2", "R3", "R4", "R5"}, false);
    // Rows are selected out of order. The labels still come out in list order, packed together
    // with no gaps for unselected rows.
    for (int row : {4, 0, 2}) // selected bottom first
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    PrintIntoPdf();
    EXPECT_EQ(PrintedPages(),
              (QList<QList<PrintedLabel>>{{{"R1", {0, 0}}, {"R3", {0, 20}}, {"R5", {0, 40}}}}));
}

TEST_F(AddressLabelsTest, ALongAddressRunsOnPastItsColumnUnclipped) {
    SetLabelsPerRow("2");
    // Three repetitions make the text far wider than the 287-point column.
    const QString longAddress = QString("广东省广州市天河区体育东路").repeated(3); // about 350 points
    ShowAddresses({longAddress, "", "N3"});
    PrintIntoPdf();
    const QList<PdfPage> pages = ReadPdfWords(Pdf());
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 2);
    EXPECT_EQ(pages[0][0].text, longAddress);
    // The right edge reaches more than 40 points past the second column's start, so the text is
    // not clipped to its column.
    EXPECT_GT(pages[0][0].right - PrintableOrigin().x(), 287 + 40);
    EXPECT_EQ(pages[0][1].text, "N3");
}

TEST_F(AddressLabelsTest, ChineseAddressesComeOutAsTextNotBoxes) {
    SetLabelsPerRow("2");
    const QStringList addresses = {"广州市天河区体育东路123号", "深圳市南山区科技园",
                                   "北京市海淀区中关村大街1号"};
    ShowAddresses(addresses);
    PrintIntoPdf();
    // Reading the words back as text requires the Chinese characters to have been written as text
    // the PDF reader can map back to characters.
    const QList<PdfPage> pages = ReadPdfWords(Pdf());
    ASSERT_EQ(pages.size(), 1);
    QStringList texts;
    for (const PdfWord& word : pages[0])
        texts.append(word.text);
    EXPECT_EQ(texts, addresses);
}

// One way the job stops. Setup spoils the database or queues replies, selected and dialogCancelled
// steer the list and the print dialog, messageStarts holds the expected message prefixes, and
// dialogsShown is how often the print dialog opens.
struct CancelCase {
    const char* name;
    std::function<void(TestDatabase&, MessageRecorder&)> setup;
    bool selected;
    bool dialogCancelled;
    QStringList messageStarts;
    int dialogsShown;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class AddressLabelCancelTest : public AddressLabelsTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(AddressLabelCancelTest, PrintsNothing) {
    const CancelCase& c = GetParam();
    ShowAddresses({"A1", "A2"}, c.selected);
    // Setup runs after the rows are shown, so its changes only affect what the command reads while
    // printing.
    c.setup(db, messages);
    // An empty file name answers the print dialog with cancel.
    PdfPrinterChoice choice(c.dialogCancelled ? QString() : Pdf());
    Print();
    const QStringList texts = messages.Texts();
    // Only prefixes are checked, since some messages end with error detail from the database.
    ASSERT_EQ(texts.size(), c.messageStarts.size()) << ::testing::PrintToString(texts);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].startsWith(c.messageStarts[i])) << ::testing::PrintToString(texts[i]);
    EXPECT_EQ(choice.asked, c.dialogsShown);
    // Whichever step stops the job, no PDF may be left behind.
    EXPECT_FALSE(QFile::exists(Pdf()));
}

const auto kNothing = [](TestDatabase&, MessageRecorder&) {};
// Two selected rows fit on one page, giving 2 records, 1 page and 2 per page.
const QString kQuestion = Question(2, 1, 2);

// Only the print-dialog case opens the dialog; the rest stop before it. A settings table with no
// rows stops with no message at all.
INSTANTIATE_TEST_SUITE_P(
    AddressLabels, AddressLabelCancelTest,
    ::testing::Values(
        CancelCase{"NoRowSelected", kNothing, false, false, {"没有选择记录."}, 0},
        CancelCase{"ConfirmationCancelled",
                   [](TestDatabase&, MessageRecorder& m) { m.replies = {MessageReply::Cancel}; },
                   true,
                   false,
                   {kQuestion},
                   0},
        CancelCase{"PrintDialogCancelled", kNothing, true, true, {kQuestion}, 1},
        CancelCase{"DatabaseMissing",
                   [](TestDatabase& db, MessageRecorder&) { QFile::remove(db.DbPath()); },
                   true,
                   false,
                   {"没有找到数据库!", "获取打印参数失败！"},
                   0},
        CancelCase{"NoSettingsRow",
                   [](TestDatabase& db, MessageRecorder&) { db.Exec(db.DbPath(), "DELETE FROM 系统设置"); },
                   true,
                   false,
                   {},
                   0},
        CancelCase{"SettingsUnreadable",
                   [](TestDatabase& db, MessageRecorder&) { // a settings row without the column
                       // Recreates the table with only another column, so a settings row exists
                       // but the labels-per-row column cannot be read.
                       db.Exec(db.DbPath(), "DROP TABLE 系统设置");
                       db.Exec(db.DbPath(), "CREATE TABLE 系统设置 (同步数据库path TEXT)");
                       db.Exec(db.DbPath(), "INSERT INTO 系统设置 VALUES (?)", {db.MirrorFolder()});
                   },
                   true,
                   false,
                   {"数据库操作失败!\r\n错误信息:"},
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressLabelsTest, ARefusedPageIsReportedOnceAndTheOtherPagesPrint) {
    SetLabelsPerRow("1");
    QStringList addresses;
    // One label per row allows 40 labels a page, so 100 labels make pages of 40, 40 and 20.
    for (int i = 1; i <= 100; ++i) // pages of 40, 40 and 20
        addresses.append(QString("L%1").arg(i));
    ShowAddresses(addresses);
    // The factory supplies a RefusingPrinter; here the second page of 40 labels is the one missing
    // from the PDF.
    PdfPrinterChoice choice(Pdf(), [] { return std::make_unique<RefusingPrinter>(); });
    Print();
    // A single failure message follows the question, titled with the program name, and counts the
    // failed pages out of all pages.
    EXPECT_EQ(messages.messages,
              (QList<Message>{{Question(100, 3, 40), "确认打印", MessageButtons::OkCancel, MessageIcon::None},
                              {"共 3 页，其中 1 页打印失败！", ProgramInfo::ProgramName(), MessageButtons::Ok,
                               MessageIcon::None}}));
    const QList<QList<PrintedLabel>> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages[0].size(), 40);
    // The last label of a full one-column page sits in row 39, 39 × 20 = 780 points down.
    EXPECT_EQ(pages[0].last(), (PrintedLabel{"L40", {0, 780}}));
    ASSERT_EQ(pages[1].size(), 20);
    // The third page starts with label 81, so the labels of the refused page were not shifted onto
    // it.
    EXPECT_EQ(pages[1].first(), (PrintedLabel{"L81", {0, 0}}));
}

TEST_F(AddressLabelsTest, APdfFileThatCannotBeWrittenIsReportedNotPassedOverAsPrinted) {
    ShowAddresses({"A1", "A2"});
    // A path inside a folder that does not exist makes the PDF impossible to write.
    PdfPrinterChoice choice(pdfDir.filePath("missing-folder/labels.pdf"));
    Print();
    // The unwritable file is reported as one failed page out of one, not passed over as printed.
    EXPECT_EQ(messages.Texts(), (QStringList{Question(2, 1, 2), "共 1 页，其中 1 页打印失败！"}));
}

} // namespace
