/*
 * Exercises CLabelPrinter directly against a PDF printer chosen through PdfPrinterChoice.
 * BeginPrint opens the dialog, StartDoc begins the job, StartPage and EndPage frame each page,
 * PrintText draws at a point position, and EndDoc finishes; the tests call them in that order.
 * Results are 0 for success and -1 for a cancelled dialog or a refused job or page, while
 * PrintText returned 1 in every case here, even when nothing reached the file.
 */
#include "print/LabelPrinter.h"
#include "PrintedPdf.h"
#include "print/LabelLayout.h"
#include "print/PrinterChoice.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Returns a factory, so each print job gets its own high-resolution printer at the given
// resolution.
std::function<std::unique_ptr<QPrinter>()> PrinterAt(int dpi) {
    return [dpi] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setResolution(dpi);
        return printer;
    };
}

class LabelPrinterTest : public ::testing::Test {
  protected:
    QString Pdf() const { return dir.filePath("labels.pdf"); }
    QTemporaryDir dir;
};

// Texts land where their positions in points fall on the device's own pixel grid.
class LabelPrinterResolutionTest : public LabelPrinterTest, public ::testing::WithParamInterface<int> {};

TEST_P(LabelPrinterResolutionTest, DrawsEachTextWithItsTopLeftAtThePositionInDevicePixels) {
    const int dpi = GetParam();
    // Positions cover both columns, the first and last rows, and an odd offset that does not fall
    // on whole pixels at every resolution.
    const QList<QPair<QString, QPoint>> texts = {
        {"first", {0, 0}}, {"beside", {287, 0}}, {"odd", {13, 7}}, {"below", {0, 20}}, {"last", {287, 780}}};
    PdfPrinterChoice choice(Pdf(), PrinterAt(dpi));
    CLabelPrinter printer;
    ASSERT_EQ(printer.BeginPrint(), 0);
    ASSERT_EQ(printer.StartDoc(), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    for (const auto& [text, points] : texts)
        EXPECT_EQ(printer.PrintText(text, points), 1);
    printer.EndPage();
    EXPECT_EQ(printer.EndDoc(), 0);

    const QList<PdfPage> pages = ReadPdfWords(Pdf());
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), texts.size());
    const QPointF origin = PrintableOrigin(dpi);
    // One device pixel in points; at 96 dpi it is 0.75.
    const double pixel = 72.0 / dpi;
    for (int i = 0; i < texts.size(); ++i) {
        const PdfWord& word = pages[0][i];
        const QPoint points = texts[i].second;
        SCOPED_TRACE(texts[i].first.toStdString());
        EXPECT_EQ(word.text, texts[i].first);
        // The left edge is exact; the top depends also on the font's ascent in whole pixels.
        EXPECT_NEAR(word.x, origin.x() + LabelLayout::PointsToPixels(points.x(), dpi) * pixel, 0.02);
        // The top may be off by up to 0.6 of a pixel, plus 0.05 points.
        EXPECT_NEAR(word.y, origin.y() + LabelLayout::PointsToPixels(points.y(), dpi) * pixel,
                    0.6 * pixel + 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(LabelPrinter, LabelPrinterResolutionTest, ::testing::Values(1200, 300, 96),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

TEST_F(LabelPrinterTest, ACancelledPrintDialogGivesMinusOneAndNoFile) {
    // An empty file name makes the print dialog answer cancel.
    PdfPrinterChoice cancel({});
    CLabelPrinter printer;
    EXPECT_EQ(printer.BeginPrint(), -1);
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(LabelPrinterTest, AFileThatCannotBeWrittenRefusesTheJobAndItsPages) {
    PdfPrinterChoice choice(dir.filePath("missing-folder/labels.pdf"));
    CLabelPrinter printer;
    ASSERT_EQ(printer.BeginPrint(), 0);
    // Once StartDoc fails, StartPage and EndDoc fail too, though PrintText still returns 1.
    EXPECT_EQ(printer.StartDoc(), -1);
    EXPECT_EQ(printer.StartPage(), -1);
    EXPECT_EQ(printer.PrintText("lost", {0, 0}), 1);
    printer.EndPage();
    EXPECT_EQ(printer.EndDoc(), -1);
}

TEST_F(LabelPrinterTest, TheTextsOfARefusedPageDoNotReachAnotherPage) {
    // The refusing printer turns down the second page, as the collected results show.
    PdfPrinterChoice choice(Pdf(), [] { return std::make_unique<RefusingPrinter>(); });
    CLabelPrinter printer;
    ASSERT_EQ(printer.BeginPrint(), 0);
    ASSERT_EQ(printer.StartDoc(), 0);
    const QStringList pageTexts = {"one", "two", "three"};
    QList<int> results;
    for (const QString& text : pageTexts) {
        results.append(printer.StartPage());
        printer.PrintText(text, {0, 0});
        printer.EndPage();
    }
    // A refused page does not fail the document; EndDoc still gives 0.
    EXPECT_EQ(printer.EndDoc(), 0);
    EXPECT_EQ(results, (QList<int>{0, -1, 0}));
    const QList<PdfPage> pages = ReadPdfWords(Pdf());
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages[0].size(), 1);
    EXPECT_EQ(pages[0][0].text, "one");
    ASSERT_EQ(pages[1].size(), 1);
    // "two" was drawn while its page was refused, and it must not appear on the page opened next
    // for "three".
    EXPECT_EQ(pages[1][0].text, "three");
}

} // namespace
