// lumestra-db export-records, the real program on both engines: the records of 列表 written to a
// workbook, a CSV text or contacts, and no file ever overwritten.

#include "support/EngineDatabase.h"
#include "support/Files.h"
#include "support/OfficeConvert.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// The stored columns that the fixture's two records set. Every other column keeps what a new
// database gives it.
const QStringList kColumns = {"新郎姓名", "新娘姓名", "联系电话", "家庭地址",
                              "佳期",     "拍摄时间", "套系金额", "备注"};

// The export's header row. Its first two names differ from the stored names used in kColumns.
const QString kHeader = "先生姓名,小姐姓名,联系电话,家庭地址,佳期,拍摄时间,接待小姐,生日,套系金额,套系名称,"
                        "套系内容,前后期消费总额,vip,预约时间,满意度";

class ExportRecordsTest : public testing::TestWithParam<Engine> {
  protected:
    // The fixture skips when the engine cannot be reached. The first record carries a comma,
    // quotes and a line break, and the second carries "-" placeholders and all-zero dates.
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        db.AddRecord(kColumns, {"张三", "李四", "05718888123", "杭州, \"西湖\"", "2024-05-01", "2024-03-00",
                                "8800", "相册\n两本"});
        db.AddRecord(kColumns, {"-", "赵敏", "13800138000", "-", "00-00-00", "00-00-00", "0", "-"});
    }

    // The server engine gets its connection through RunTool's last argument. The file engine
    // instead gets the program folder through --dir.
    ToolResult Export(const QString& name, const QStringList& more = {}) {
        const QStringList arguments = QStringList{"export-records", "--file", Path(name)} + more;
        if (GetParam() == Engine::Server)
            return RunTool(arguments, {}, std::nullopt, db.Source().server);
        return RunTool(arguments + QStringList{"--dir", db.Files().ProgramDir()});
    }
    QString Path(const QString& name) const { return m_out.filePath(name); }

    EngineDatabase db{GetParam()};
    QTemporaryDir m_out;
};

// The new records' columns the test leaves alone hold what a new database gives them.
QString Lines(const QString& text) {
    // Normalizes CRLF line ends to LF, so exports from either writer compare equal to the same
    // text.
    return QString(text).replace("\r\n", "\n");
}

// Quotes inside a field are doubled, and fields holding a comma or a line break are quoted. "-"
// and 00-00-00 come out empty, while 2024-03-00 is kept as it is. Unset columns come out empty,
// except 前后期消费总额, which comes out as 0.
const QString kRecords =
    "张三,李四,05718888123,\"杭州, \"\"西湖\"\"\",2024-05-01,2024-03-00,,,8800,,\"相册\n两本\","
    "0,,,\n"
    ",赵敏,13800138000,,,,,,0,,,0,,,\n";

TEST_P(ExportRecordsTest, WritesEveryRecordAsCsv) {
    const ToolResult result = Export("客户.csv");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Exported 2 customer records")) << result.out.toStdString();
    const QByteArray bytes = ReadAll(Path("客户.csv"));
    // The UTF-8 export starts with a byte-order mark, which is dropped before comparing the text.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(Lines(QString::fromUtf8(bytes.mid(3))), kHeader + "\n" + kRecords);
}

TEST_P(ExportRecordsTest, WritesGb18030CsvWhenAsked) {
    ASSERT_EQ(Export("客户.csv", {"--gb18030"}).exitCode, 0);
    // The GB18030 export is decoded whole, and it must decode without errors to the same header
    // and records.
    QStringDecoder decode("GB18030");
    const QString text = decode(ReadAll(Path("客户.csv")));
    EXPECT_FALSE(decode.hasError());
    EXPECT_EQ(Lines(text), kHeader + "\n" + kRecords);
}

TEST_P(ExportRecordsTest, WritesAWorkbookLibreOfficeReads) {
    SKIP_WITHOUT_OFFICE();
    ASSERT_EQ(Export("客户.xlsx").exitCode, 0);
    // LibreOffice converts the workbook back to CSV in the output folder. An empty result path
    // means the conversion failed.
    const QString csv = OfficeConvert::Convert(
        Path("客户.xlsx"), "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", m_out.path());
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_EQ(Lines(QString::fromUtf8(ReadAll(csv))), kHeader + "\n" + kRecords);
}

TEST_P(ExportRecordsTest, WritesAContactPerNamedPartner) {
    // The upper-case extension is accepted. There are three cards: one each for 张三 and 李四 from the
    // first record, and one for 赵敏, since that record's "-" partner gives no card.
    ASSERT_EQ(Export("客户.VCF").exitCode, 0);
    const QByteArray cards = ReadAll(Path("客户.VCF"));
    EXPECT_EQ(cards.count("BEGIN:VCARD\r\n"), 3);
    EXPECT_TRUE(cards.contains("FN:张三\r\nTEL;TYPE=VOICE:05718888123\r\n"));
    EXPECT_TRUE(cards.contains("FN:赵敏\r\nTEL;TYPE=CELL:13800138000\r\n"));
}

// An existing file is never replaced (exit 3, as export's), a name of no known kind is wrong use.
TEST_P(ExportRecordsTest, LeavesAnExistingFileAsItWas) {
    // The existing workbook must make the export exit 3 and keep the file's content "earlier".
    WriteFile(Path("客户.xlsx"), "earlier");
    const ToolResult exists = Export("客户.xlsx");
    EXPECT_EQ(exists.exitCode, 3);
    EXPECT_TRUE(exists.err.contains("already exists")) << exists.err.toStdString();
    EXPECT_EQ(ReadAll(Path("客户.xlsx")), "earlier");

    // The .txt extension is of no known kind, so the tool exits 2 and creates no file.
    const ToolResult unknown = Export("客户.txt");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(Path("客户.txt")));
}

// Every export test runs once on the file engine and once on the server engine.
INSTANTIATE_TEST_SUITE_P(Engines, ExportRecordsTest, testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

// On a data folder without a database the tool says so and writes nothing.
TEST(ExportRecords, NeedsADatabase) {
    // An empty temporary folder stands for a data folder without a database, so the tool exits 1
    // and the CSV file is never created.
    QTemporaryDir empty;
    const ToolResult result =
        RunTool({"export-records", "--dir", empty.path(), "--file", empty.filePath("客户.csv")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("There is no database")) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(empty.filePath("客户.csv")));
}

} // namespace
