/*
 * Tests CsvFile. Write turns a SheetTable into CSV bytes, either in UTF-8 with a byte order mark
 * or in GB18030. Field prefixes texts that a spreadsheet would run as a formula. The last test
 * writes the shared export rows through CustomerSheet::Table, so a change in either one shows up
 * here.
 */
#include "export/core/CsvFile.h"
#include "export/ExportRows.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

// Covers each quoting rule. A comma, quotes or a line break force the field into quotes with inner
// quotes doubled. A date is written as ISO text, 8800.0 as 8800 and an empty text as nothing, and
// a formula gets its apostrophe inside the quotes.
const SheetTable kTable = {"表",
                           {"先生姓名", "家庭地址", "佳期", "套系金额"},
                           {{QString("张三"), QString("杭州, \"西湖\"\n文三路"), QDate(2024, 5, 1), 8800.0},
                            {QString(), QString("=HYPERLINK(\"x\")"), QString("2024-03-00"), 0.0}}};

// Each record ends in CRLF, while the line break inside a quoted field stays a bare LF.
const QString kText = "先生姓名,家庭地址,佳期,套系金额\r\n"
                      "张三,\"杭州, \"\"西湖\"\"\n文三路\",2024-05-01,8800\r\n"
                      ",\"'=HYPERLINK(\"\"x\"\")\",2024-03-00,0\r\n";

TEST(CsvFile, WritesUtf8WithAByteOrderMarkAndQuotesWhatNeedsIt) {
    const QByteArray bytes = CsvFile::Write(kTable, CsvFile::Encoding::Utf8WithBom);
    ASSERT_TRUE(bytes.startsWith(kBom));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(kBom.size())), kText);
}

// Chinese Excel reads a CSV without a byte order mark as GBK: the file decodes back to the same text.
TEST(CsvFile, WritesGb18030OnRequest) {
    const QByteArray bytes = CsvFile::Write(kTable, CsvFile::Encoding::Gb18030);
    EXPECT_FALSE(bytes.startsWith(kBom));
    EXPECT_TRUE(bytes.startsWith("\xCF\xC8\xC9\xFA")); // 先生 in GBK
    QStringDecoder decode("GB18030");
    ASSERT_TRUE(decode.isValid());
    const QString text = decode(bytes);
    EXPECT_FALSE(decode.hasError());
    EXPECT_EQ(text, kText);
}

TEST(CsvFile, CharactersOutsideGbkSurviveGb18030) {
    const SheetTable table = {"表", {"名"}, {{QString("𠀀䶮😀")}}};
    QStringDecoder decode("GB18030");
    // Ideographs and an emoji outside GBK decode back unchanged.
    EXPECT_EQ(QString(decode(CsvFile::Write(table, CsvFile::Encoding::Gb18030))), "名\r\n𠀀䶮😀\r\n");
}

struct FieldCase {
    const char* text;
    const char* field;
};

class CsvFormulaGuard : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFormulaGuard, LeadsWhatExcelWouldRunWithAnApostrophe) {
    EXPECT_EQ(CsvFile::Field(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().field));
}

// Only a leading =, +, -, @ or tab gets the apostrophe. An = inside the text and the empty field
// stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, CsvFormulaGuard,
                         testing::Values(FieldCase{"=1+1", "'=1+1"}, FieldCase{"+86 138", "'+86 138"},
                                         FieldCase{"-2", "'-2"}, FieldCase{"@SUM(A1)", "'@SUM(A1)"},
                                         FieldCase{"\tx", "'\tx"}, FieldCase{"a=b", "a=b"},
                                         FieldCase{"张三", "张三"}, FieldCase{"", ""}));

TEST(CsvFile, WritesEveryRecordWithTheHeaderLine) {
    const QByteArray bytes =
        CsvFile::Write(CustomerSheet::Table(kExportRows, Role::Owner), CsvFile::Encoding::Utf8WithBom);
    const QStringList lines = QString::fromUtf8(bytes.mid(kBom.size())).split("\r\n");
    ASSERT_EQ(lines.size(), 4); // header, two records, nothing after the last line break
    EXPECT_TRUE(lines[0].startsWith("先生姓名,小姐姓名,联系电话,家庭地址,佳期"));
    EXPECT_EQ(lines[1],
              "张三,李四,05718888123,\"杭州市西湖区, \"\"文三路\"\"\",2024-05-01,2024-03-00,王芳,06-15,8800,"
              "金色年华,\"含相册\n两本\",12000,VIP,,好");
    // The +86 phone starts with + and so gains the apostrophe. The - marks become empty fields,
    // and the impossible date stays as text.
    EXPECT_EQ(lines[2], ",赵敏,'+86 138 0013 8000,,,2023-02-30,,,0,,,0,非贵宾,2025-01-09,一般");
    EXPECT_EQ(lines[3], "");
}

} // namespace
