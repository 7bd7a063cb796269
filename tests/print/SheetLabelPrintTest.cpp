/*
 * Prints address labels on the 3×8 sheet to PDF files and reads them back with pdftotext to check
 * where each text landed. LabelTexts maps every word to a label rectangle of the sheet geometry,
 * converting those 1200-dpi pixel rectangles to points. This lets the texts be compared with the
 * lines given to the painter, with blanks removed on both sides. Further tests check the
 * per-printer calibration offset and the numbered test page. The flow tests set up handlers for
 * the start-position dialog and the print preview before the print call runs, with label settings
 * written to this test's own folders.
 */
#include "PrintedPdf.h"
#include "db/core/CustomerTable.h"
#include "print/AddressLabels.h"
#include "print/LabelSettings.h"
#include "print/LabelSheetPainter.h"
#include "print/PrinterChoice.h"
#include "print/SheetPicture.h"
#include "print/StartPositionDlg.h"
#include "records/RecordList.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/UserFolders.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kDpi = 1200; // of a high-resolution PDF printer

const LabelSheet& ThreeByEight() {
    // The fourth entry of the common sheets is the 3×8 layout that the tests rely on.
    return LabelSheets::Common()[3];
}

QRectF InPoints(const QRect& pixels) {
    // Converts printer pixels at 1200 dpi to points: 1200 pixels become 72 points, and 300 pixels
    // become 18.
    return QRectF(QPointF(pixels.topLeft()) * 72.0 / kDpi, QSizeF(pixels.size()) * 72.0 / kDpi);
}

// A word stands inside a label when its box does, allowing for the rounding of the PDF's numbers.
bool Inside(const PdfWord& word, const QRectF& label) {
    return word.x >= label.left() - 0.1 && word.right <= label.right() + 0.1 && word.y >= label.top() - 0.1 &&
           word.bottom <= label.bottom() + 0.1;
}

LabelRecord Couple(int i) {
    // For i = 1 this gives 新郎1, 新娘1 and the address "510011 广州市天河区体育东路1号", since arg(10 + i)
    // appends 11 to 5100.
    return {QString("新郎%1").arg(i), QString("新娘%1").arg(i), "13812345678",
            QString("5100%1 广州市天河区体育东路%2号").arg(10 + i).arg(i)};
}

// The printed labels of a sheet read back from a PDF: for each job label, the words inside its
// rectangle, joined without the blanks between them. Fails for a word outside every label.
QList<QString> LabelTexts(const QString& pdf, const LabelSheetGeometry& geometry, int labels) {
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QList<QString> texts(labels);
    for (int page = 0; page < pages.size(); ++page) {
        for (const PdfWord& word : pages[page]) {
            int found = -1;
            // The page must match as well as the rectangle, because every sheet repeats the same
            // rectangles; if rectangles overlap, the last matching label wins.
            for (int i = 0; i < labels; ++i)
                if (geometry.Place(i).page == page && Inside(word, InPoints(geometry.Place(i).pixels)))
                    found = i;
            EXPECT_GE(found, 0) << "outside every label on page " << page + 1 << ": "
                                << ::testing::PrintToString(word);
            if (found >= 0)
                texts[found] += word.text;
        }
    }
    return texts;
}

QString Joined(const QStringList& lines) {
    // Blanks are removed because pdftotext reads a line back as separate words, and LabelTexts
    // joins those words with no separator.
    return lines.join("").remove(' ');
}

class SheetLabelPrintTest : public ::testing::Test {
  protected:
    QString Pdf() const { return pdfDir.filePath("labels.pdf"); }
    std::unique_ptr<QPrinter> PdfPrinter() const {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(Pdf());
        return printer;
    }

    UserFolders folders; // the label settings of this test alone
    QTemporaryDir pdfDir;
    MessageRecorder messages;
};

TEST_F(SheetLabelPrintTest, EveryTextLiesInsideItsLabelFromTheStartPositionOn) {
    QList<QStringList> labels;
    const LabelContent content{LabelContent::Recipient::Couple, true};
    for (int i = 0; i < 22; ++i)
        labels.append(LabelLines(Couple(i), content));
    // Labels 3 and 7 get an address and a name long enough to be cut with an ellipsis, which the
    // checks below look for.
    labels[3] = LabelLines({"欧阳", "司徒", "-", QString("广东省广州市天河区体育东路").repeated(5)}, content);
    labels[7] = LabelLines({QString("司徒欧阳").repeated(8), "-", "-", "深圳"}, content);
    auto printer = PdfPrinter();
    // Start position 4 is the fifth label, so 20 of the 22 labels fill positions 5 to 24 of the
    // first sheet and 2 go on the second.
    const LabelSheetPainter painter(ThreeByEight(), 4);
    painter.SetUpPrinter(*printer);
    ASSERT_TRUE(painter.PaintLabels(*printer, labels));

    const LabelSheetGeometry geometry(ThreeByEight(), QSize(kDpi, kDpi), 4);
    EXPECT_EQ(ReadPdfWords(Pdf()).size(), 2); // labels 5 to 24 of the first sheet, then two on the next
    const QList<QString> texts = LabelTexts(Pdf(), geometry, int(labels.size()));
    // Labels 0 and 1 open the first sheet, 19 ends it, and 20 and 21 fill the second; all of these
    // must print whole.
    for (int i : {0, 1, 19, 20, 21})
        EXPECT_EQ(texts[i], Joined(labels[i])) << "label " << i;
    EXPECT_TRUE(texts[3].startsWith("广东省广州市天河区体育东路"));
    // The address line is cut, and the recipient line after it, the names followed by 收, still
    // prints in full.
    EXPECT_TRUE(texts[3].endsWith("...欧阳司徒收")) << texts[3].toStdString(); // "…" read back as NFKC
    EXPECT_TRUE(texts[7].startsWith("深圳司徒欧阳司徒欧阳")) << texts[7].toStdString();
    EXPECT_TRUE(texts[7].endsWith("...")) << texts[7].toStdString();
}

TEST_F(SheetLabelPrintTest, ThePrintersCalibrationMovesTheLabels) {
    const QList<QStringList> labels{{"深圳市南山区"}, {"广州市"}};
    const LabelSheetPainter painter(ThreeByEight(), 0);
    const auto printWords = [&] {
        auto printer = PdfPrinter();
        painter.SetUpPrinter(*printer);
        EXPECT_TRUE(painter.PaintLabels(*printer, labels));
        const QList<PdfPage> pages = ReadPdfWords(Pdf());
        // Any page count other than one gives an empty page, which the size checks below then
        // fail.
        return pages.size() == 1 ? pages[0] : PdfPage();
    };
    const PdfPage plain = printWords();
    // The offsets are in millimetres: 5.08 mm is 0.2 inch, or 14.4 points, and −2.54 mm is −7.2
    // points, which moves the labels right and up.
    ASSERT_TRUE(PrinterOffsets::Store(PdfPrinter()->printerName(), {5.08, -2.54}));
    EXPECT_EQ(PrinterOffsets::For(PdfPrinter()->printerName()), QPointF(5.08, -2.54));
    const PdfPage moved = printWords();
    ASSERT_EQ(plain.size(), 2);
    ASSERT_EQ(moved.size(), 2);
    for (int i = 0; i < 2; ++i) { // 14.4 points right, 7.2 up
        EXPECT_NEAR(moved[i].x - plain[i].x, 14.4, 0.1);
        EXPECT_NEAR(moved[i].y - plain[i].y, -7.2, 0.1);
    }
}

TEST_F(SheetLabelPrintTest, TheTestPageOutlinesAndNumbersEveryLabelOfTheSheet) {
    auto printer = PdfPrinter();
    const LabelSheetPainter painter(ThreeByEight(), 0);
    painter.SetUpPrinter(*printer);
    ASSERT_TRUE(painter.PaintOutlines(*printer));
    const QList<PdfPage> pages = ReadPdfWords(Pdf());
    ASSERT_EQ(pages.size(), 1);
    // Exactly one number for each position of the 24-label sheet, and no other words.
    ASSERT_EQ(pages[0].size(), 24);
    // No start position is given here, because the test page numbers sheet positions, not job
    // labels.
    const LabelSheetGeometry geometry(ThreeByEight(), QSize(kDpi, kDpi));
    for (const PdfWord& word : pages[0]) {
        const int number = word.text.toInt();
        ASSERT_TRUE(number >= 1 && number <= 24) << word.text.toStdString();
        EXPECT_TRUE(Inside(word, InPoints(geometry.PositionRect(number - 1)))) << number;
    }
}

// The list's selection printed on the 3×8 sheet from its fifth label: the user clicks the fifth
// label in the picture and prints from the preview, which counts the pages the PDF gets.
class SheetLabelFlowTest : public SheetLabelPrintTest {
  protected:
    // Saved as this test's label settings before each flow test, so the print path finds the 3×8
    // layout and the couple recipient.
    SheetLabelFlowTest() {
        LabelSettings settings;
        settings.layout = ThreeByEight().name;
        settings.content = {LabelContent::Recipient::Couple, false};
        EXPECT_TRUE(settings.Write());
    }
    void ShowRecords(int count) {
        // Rows are inserted last to first at the top, so record 0 ends up as the first row;
        // columns that are not set hold "x".
        for (int i = count - 1; i >= 0; --i) {
            const LabelRecord r = Couple(i);
            QStringList row(CustomerTable::COLUMN_COUNT, "x");
            row[CustomerTable::COL_GROOM] = r.groom;
            row[CustomerTable::COL_BRIDE] = r.bride;
            row[CustomerTable::COL_PHONE] = r.phone;
            row[CustomerTable::COL_ADDRESS] = r.address;
            list.InsertTopItem(row);
        }
        list.selectAll();
    }
    void ClickStart(int position) {
        // The handler is registered before Print() opens the dialog. It clicks the centre of the
        // chosen position, keeps the summary text and goes on to the preview.
        WhenModal<StartPositionDlg>([this, position](StartPositionDlg* dlg) {
            QTest::mouseClick(dlg->Picture(), Qt::LeftButton, {},
                              dlg->Picture()->PositionRect(position).center());
            startText = dlg->findChild<QLabel*>("m_staticStart")->text();
            QTest::mouseClick(dlg->findChild<QPushButton*>("m_buttonPreview"), Qt::LeftButton);
        });
    }
    void PrintFromPreview() {
        WhenModal<QPrintPreviewDialog>([this](QPrintPreviewDialog* dlg) {
            // The page count is taken before printing, so it can be compared with the pages the
            // PDF gets.
            previewPages = dlg->findChild<QPrintPreviewWidget*>()->pageCount();
            // The preview's own printer is redirected to the test PDF before it prints.
            dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
            dlg->printer()->setOutputFileName(Pdf());
            dlg->findChild<QPrintPreviewWidget*>()->print();
            dlg->accept();
        });
    }
    void Print() {
        AddressLabelPrint(
            access, list, [] { return 0; }, nullptr)
            .PrintAddressLabels();
    }

    CRecordList list;
    WindowDb access;
    QString startText;
    int previewPages = -1;
};

TEST_F(SheetLabelFlowTest, PrintsFromTheClickedLabelWhatThePreviewShowed) {
    ShowRecords(21);
    ClickStart(4);
    PrintFromPreview();
    Print();
    // 21 labels from the fifth position: 20 fill positions 5 to 24 of the first sheet and one goes
    // on a second, hence 2 pages. Index 4 is row 2, column 2 of a three-column sheet.
    EXPECT_EQ(startText, "从第 5 张标签（第 2 行第 2 列）开始，21 张标签，共 2 页");
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(ReadPdfWords(Pdf()).size(), 2);
    const QList<QString> texts =
        LabelTexts(Pdf(), LabelSheetGeometry(ThreeByEight(), QSize(kDpi, kDpi), 4), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(texts[i], Joined(LabelLines(Couple(i), {LabelContent::Recipient::Couple, false}))) << i;
    // No message box was raised at any point in the flow.
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(SheetLabelFlowTest, CancellingTheStartPrintsNothing) {
    ShowRecords(2);
    WhenModal<StartPositionDlg>([](StartPositionDlg* dlg) { dlg->reject(); });
    PrintFromPreview();
    Print();
    // -1 is the starting value, so the preview never opened.
    EXPECT_EQ(previewPages, -1);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(SheetLabelFlowTest, NoSelectionIsToldAsForTheContinuousLayout) {
    ShowRecords(2);
    // The records are still shown, but none is selected.
    list.clearSelection();
    Print();
    EXPECT_EQ(messages.Texts(), QStringList{"没有选择记录."});
}

// Records chosen elsewhere than in the list (the upcoming events) print as the list's selection
// does: here in the default continuous layout, address alone, after the same question.
TEST_F(SheetLabelPrintTest, RecordsFromElsewherePrintInTheContinuousLayoutLikeTheList) {
    TestDatabase db;
    WindowDb access;
    PdfPrinterChoice choice(Pdf());
    AddressLabelPrint(
        access, [&] { return access.Open(db.DbPath(), DatabasePassword()); }, nullptr)
        .PrintLabels({Couple(1), Couple(2)});
    EXPECT_EQ(messages.Texts(), QStringList{"你总共选择了 2 条记录，分 1 页打印，每页 2 条，是否继续？"});
    QStringList texts;
    // value(0) gives an empty page when the PDF has none, so the comparison fails instead of
    // indexing past the list.
    for (const PdfWord& word : ReadPdfWords(Pdf()).value(0))
        texts.append(word.text);
    // Each record prints as its postcode and its address, in reading order, with no names.
    EXPECT_EQ(texts, (QStringList{"510011", "广州市天河区体育东路1号", "510012", "广州市天河区体育东路2号"}));
}

} // namespace
