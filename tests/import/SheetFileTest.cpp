// The studios' files read as the rows they show: encodings detected, separators and quotes, a
// workbook's shared strings, inline strings and numbers.

#include "import/core/DelimitedText.h"
#include "import/core/SheetFile.h"
#include "import/core/TextDecoding.h"
#include "import/ImportData.h"
#include "support/Files.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// No encoding is passed, so GB18030 comes from detection on the raw bytes. The four rows include
// the header. Cell [1][5] holds a comma and [1][9] quote marks, so both fields must have been
// quoted in the file with the inner quotes doubled. The price in [2][6] stays text, currency sign
// and thousands separator included.
TEST(SheetFile, AGbkFileIsDetectedAndReadWithItsChineseHeaders) {
    const SheetFile sheet = SheetFile::Read(ImportData("customers-gbk.csv"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.encoding, "GB18030");
    ASSERT_EQ(sheet.rows.size(), 4);
    EXPECT_EQ(sheet.rows[0].first(), "新郎");
    EXPECT_EQ(sheet.rows[1][5], "杭州市西湖区文三路1号, 3幢");
    EXPECT_EQ(sheet.rows[1][9], "婚纱照\"豪华\"套系");
    EXPECT_EQ(sheet.rows[2][6], "￥9,800.00");
}

// Forcing UTF-8 onto GB bytes must set error; rows full of replacement characters would fail this
// test.
TEST(SheetFile, ReadAsUtf8TheGbkFileIsRefusedNotGarbled) {
    const SheetFile sheet = SheetFile::Read(ImportData("customers-gbk.csv"), "UTF-8");
    EXPECT_FALSE(sheet.error.isEmpty());
}

// The first cell equals "Groom" only if the mark's character was stripped, not left at the front
// of the header.
TEST(SheetFile, AUtf8FileWithAByteOrderMarkLosesTheMark) {
    const SheetFile sheet = SheetFile::Read(ImportData("customers-utf8-bom.csv"));
    EXPECT_EQ(sheet.encoding, "UTF-8");
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0].first(), "Groom");
    EXPECT_EQ(sheet.rows[1][5], "广州市天河区");
}

// The encoding name is used both to write the file and as the expected detection result, so it
// must be the exact name Read reports.
struct Utf16Case {
    const char* encoding;
    bool marked; // with a byte order mark
};

// Excel's "Unicode text" is UTF-16 with a mark; other programs leave the mark out. Chinese text
// has few ASCII characters to give the byte order away.
class Utf16Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Test, IsDetectedWithOrWithoutItsMark) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("utf16.txt");
    QStringEncoder encode(GetParam().encoding, GetParam().marked ? QStringEncoder::Flag::WriteBom
                                                                 : QStringEncoder::Flag::Default);
    // The text ends with a line break, yet only two rows are expected: the last break adds no
    // empty row.
    WriteFile(path, encode(QString("新郎,新娘,家庭地址,套系名称\n张伟,李娜,杭州市西湖区文三路一号,婚纱照豪华套系\n")));
    const SheetFile sheet = SheetFile::Read(path);
    EXPECT_EQ(sheet.encoding, GetParam().encoding);
    EXPECT_EQ(sheet.rows, (Sheet{{"新郎", "新娘", "家庭地址", "套系名称"},
                                 {"张伟", "李娜", "杭州市西湖区文三路一号", "婚纱照豪华套系"}}));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16Test,
                         testing::Values(Utf16Case{"UTF-16LE", true}, Utf16Case{"UTF-16BE", true},
                                         Utf16Case{"UTF-16LE", false}, Utf16Case{"UTF-16BE", false}));

// The phone cell keeps its leading zero, which a numeric reading would lose. Dates come out as
// yyyy-MM-dd, and the price as 8800 with no decimals.
TEST(SheetFile, AWorkbookGivesTextsNumbersAndDates) {
    const SheetFile sheet = SheetFile::Read(ImportData("customers.xlsx"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_FALSE(sheet.IsText());
    ASSERT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.rows[0], (QStringList{"先生姓名", "小姐姓名", "联系电话", "佳期", "拍摄时间", "家庭地址", "套系金额",
                                          "接待小姐", "备注"}));
    EXPECT_EQ(sheet.rows[1], (QStringList{"林峰", "许晴", "05718888123", "2024-05-01", "2024-03-15", "杭州市上城区", "8800",
                                          "王芳", "室内"}));
    EXPECT_EQ(sheet.rows[2][8], "旅拍, 三亚");
}

// A day number shows as a date through its cell's format, counted in the workbook's date system;
// a plain number and a time of day keep their digits.
class WorkbookDatesTest : public testing::TestWithParam<const char*> {};

// Both files must give the same row although their day numbers differ: 2024-05-01 is 45413 in the
// 1900 system and 1462 days fewer, 43951, in the 1904 system.
TEST_P(WorkbookDatesTest, AreReadAsTheDatesTheyShow) {
    const SheetFile sheet = SheetFile::Read(ImportData(GetParam()));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[1], (QStringList{"林峰", "2024-05-01", "2024-03-15", "2024-08-16", "8800", "0.5"}));
}

INSTANTIATE_TEST_SUITE_P(DateSystems, WorkbookDatesTest, testing::Values("dates-1900.xlsx", "dates-1904.xlsx"));

// The fake file holds valid comma-separated text, yet an error is expected, so a .xlsx name is not
// read as text. A path that does not exist gives an error, not an empty sheet.
TEST(SheetFile, AFileThatIsNoWorkbookSaysSo) {
    const QTemporaryDir dir;
    WriteFile(dir.filePath("fake.xlsx"), "新郎,新娘\n");
    EXPECT_FALSE(SheetFile::Read(dir.filePath("fake.xlsx")).error.isEmpty());
    EXPECT_FALSE(SheetFile::Read(dir.filePath("missing.csv")).error.isEmpty());
}

// name becomes the test name through the lambda closing the instantiation, so it may hold only
// letters, digits and underscores.
struct SeparatorCase {
    const char* name;
    const char* text;
    Sheet rows;
};

class DelimitedTextTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(DelimitedTextTest, SplitsTheFields) {
    const QString text = QString::fromUtf8(GetParam().text);
    // The separator is detected on the whole text and then passed to Read, so each case tests both
    // steps together.
    EXPECT_EQ(DelimitedText::Read(text, DelimitedText::DetectSeparator(text)), GetParam().rows);
}

// The expected rows fix the separator choice: semicolon when the header has two semicolons to one
// comma, and tab when tab is on both lines but the semicolon on one. CRLF endings are dropped. A
// quoted field keeps its line break, and "" becomes one quote. A blank line gives no row, but a
// trailing empty field is kept. A last line without a break still counts. A leading apostrophe
// goes before = or + but stays before abc.
INSTANTIATE_TEST_SUITE_P(
    Separators, DelimitedTextTest,
    testing::Values(SeparatorCase{"Comma", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
                    SeparatorCase{"Semicolon", "a;b;c,d\n1;2;3\n", {{"a", "b", "c,d"}, {"1", "2", "3"}}},
                    SeparatorCase{"Tab", "a\tb;c\n1\t2\n", {{"a", "b;c"}, {"1", "2"}}},
                    SeparatorCase{"QuotedLineBreak", "a,b\n\"x\ny\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x\ny", "say \"hi\""}}},
                    SeparatorCase{"BlankLinesLeftOut", "a,b\n\n1,\n", {{"a", "b"}, {"1", ""}}},
                    SeparatorCase{"NoLastLineBreak", "a\n1", {{"a"}, {"1"}}},
                    SeparatorCase{"FormulaGuardLeftOut", "a,b,c\n'=1+1,'+86 138,'abc\n", {{"a", "b", "c"}, {"=1+1", "+86 138", "'abc"}}}),
    [](const testing::TestParamInfo<SeparatorCase>& info) { return info.param.name; });

} // namespace
