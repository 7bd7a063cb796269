// Where the report window's report goes: the printer, a PDF, a picture, a workbook or a CSV text;
// each file read back from the disk by programs of its own kind.

#include "common/widgets/FileChoice.h"
#include "export/core/CsvFile.h"
#include "import/core/XlsxSheet.h"
#include "print/PrinterChoice.h"
#include "support/Files.h"
#include "ReportWindow.h"

#include <QImage>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// pdftotext's words of a PDF, a page a list.
QStringList PdfPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(kReadWaitMs));
    EXPECT_EQ(pdftotext.exitCode(), 0);
    // Qt's PDF writer names a glyph a CJK font shares with a Kangxi radical by the radical.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .split('\f', Qt::SkipEmptyParts);
}

// The first page as poppler draws it.
QImage PdfFirstPage(const QString& path, const QString& folder) {
    const QString prefix = folder + "/page";
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "30", "-singlefile", "-f", "1", "-l", "1", path, prefix});
    EXPECT_TRUE(pdftoppm.waitForFinished(kReadWaitMs));
    EXPECT_EQ(pdftoppm.exitCode(), 0);
    return QImage(prefix + ".png");
}

// How many rows of a picture hold anything but white.
int InkedRows(const QImage& picture) {
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                break;
            }
    return inked;
}

class ReportFilesTest : public ReportWindowTest {
  protected:
    void SetUp() override {
        AddCouples(db);
        Open();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Clicks `button` with the file dialog answering `name` in the test's folder.
    void SaveAs(const char* button, const QString& name) {
        FileChoiceScript files({name.isEmpty() ? QString() : Path(name)});
        Click(button);
        EXPECT_EQ(files.requests.size(), 1);
    }

    QTemporaryDir dir;
};

TEST_F(ReportFilesTest, APdfHoldsTheTitleTheMonthsAndTheTableOnLandscapePages) {
    SaveAs("m_buttonPdf", "报表");
    const QStringList pages = PdfPages(Path("报表.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.first().contains("统计报表"));
    EXPECT_TRUE(pages.first().contains("2026年") && pages.first().contains("拍摄时间"));
    EXPECT_TRUE(pages.first().contains("2026年3月"));
    EXPECT_TRUE(pages.last().contains("日期不详"));
    const QImage page = PdfFirstPage(Path("报表.pdf"), dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Three years by month: the table runs over the first page, each page under its header.
TEST_F(ReportFilesTest, ALongTableRunsOverPagesEachWithItsHeader) {
    ChooseAndRead("m_comboUnit", "月");
    ReadAfter([&] {
        auto* from = Control<QSpinBox>("m_spinFromYear");
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Down);
        QTest::keyClick(from, Qt::Key_Down);
    });
    SaveAs("m_buttonPdf", "三年.pdf");
    const QStringList pages = PdfPages(Path("三年.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains("对数")) << page.toStdString();
    EXPECT_TRUE(pages.first().contains("2024年1月"));
    EXPECT_TRUE(pages.last().contains("日期不详"));
}

TEST_F(ReportFilesTest, PrintingGoesToThePrinterChosen) {
    PdfPrinterChoice printer(Path("打印.pdf"));
    Click("m_buttonPrint");
    EXPECT_EQ(printer.asked, 1);
    const QStringList pages = PdfPages(Path("打印.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains("统计报表"));
    EXPECT_TRUE(pages[0].contains("合计"));
}

TEST_F(ReportFilesTest, APictureHoldsTheWholeReport) {
    SaveAs("m_buttonPicture", "报表.png");
    const QImage picture(Path("报表.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.height(), picture.width() / 2) << "the title, the charts and every line";
    EXPECT_GT(InkedRows(picture), picture.height() / 4) << "the charts' bars and the table's frames";
}

// The table as a CSV text: the same lines the window shows, numbers as plain digits; a change
// is led by an arrow, which no spreadsheet takes for a formula.
TEST_F(ReportFilesTest, TheTableExportsAsCsv) {
    SaveAs("m_buttonExport", "报表.csv");
    const QByteArray bytes = ReadAll(Path("报表.csv"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.size(), 1 + Table().rowCount() - 1) << "every line but the gap";
    EXPECT_EQ(lines[0], "月份,套系名称,对数,去年同期对数,对数变化,套系金额,去年同期套系金额,套系金额变化,"
                        "前后期消费总额,去年同期消费总额,消费总额变化,平均套系金额,平均消费总额,VIP占比,"
                        "非常好,好,一般,差,未填");
    EXPECT_TRUE(lines.contains("2026年3月,全部,2,1,↑100.0%,8000,4000,↑100.0%,11500,4000,↑187.5%,4000,5750,"
                               "50.0%,1,1,0,0,0"));
    EXPECT_TRUE(lines.contains("2026年3月,B套系,1,0,—,3000,0,—,3500,0,—,3000,3500,0.0%,0,1,0,0,0"));
    EXPECT_TRUE(lines.contains("合计,全部,3,1,↑200.0%,13000,4000,↑225.0%,17500,4000,↑337.5%,4333,5833,"
                               "66.7%,1,2,0,0,0"));
    EXPECT_EQ(lines.last(), "日期不详,B套系,1,,,2000,,,2000,,,2000,2000,0.0%,0,0,0,1,0");
}

TEST_F(ReportFilesTest, TheTableExportsAsAWorkbook) {
    SaveAs("m_buttonExport", "报表");
    QString error;
    const std::optional<Sheet> sheet = XlsxSheet::Read(Path("报表.xlsx"), &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    ASSERT_EQ(sheet->size(), 1 + Table().rowCount() - 1) << "every line but the gap";
    EXPECT_EQ(sheet->first(), Headers());
    EXPECT_TRUE(sheet->contains(QStringList({"合计", "A套系", "2", "1", "↑100.0%", "10000", "4000", "↑150.0%",
                                             "14000", "4000", "↑250.0%", "5000", "7000", "100.0%", "1", "1",
                                             "0", "0", "0"})));
}

// A file that cannot be written is told with the reason, and nothing is left in its place.
TEST_F(ReportFilesTest, AFileThatCannotBeWrittenIsTold) {
    const struct {
        const char* button;
        QString name;
        QString told;
    } cases[] = {
        {"m_buttonPdf", "无此文件夹/报表.pdf", "PDF 文件没有存好！"},
        {"m_buttonPicture", "无此文件夹/报表.png", "图片没有存好！"},
        {"m_buttonExport", "无此文件夹/报表.xlsx", "导出没有完成！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        messages.messages.clear();
        SaveAs(c.button, c.name);
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        EXPECT_TRUE(text.startsWith(c.told)) << text.toStdString();
        EXPECT_GT(text.size(), c.told.size() + 2) << "with the reason";
        EXPECT_FALSE(QFile::exists(Path(c.name)));
    }
}

TEST_F(ReportFilesTest, ACancelledFileDialogWritesNothing) {
    for (const char* button : {"m_buttonPdf", "m_buttonPicture", "m_buttonExport"})
        SaveAs(button, "");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{});
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
