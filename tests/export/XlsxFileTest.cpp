#include "export/core/XlsxFile.h"
#include "export/ExportRows.h"
#include "support/Files.h"
#include "support/OfficeConvert.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// A cell as LibreOffice reads it from the workbook: its type ("string", "float", "date") and value.
struct OfficeCell {
    QString type;
    QString value;
    bool operator==(const OfficeCell&) const = default;
};
void PrintTo(const OfficeCell& cell, std::ostream* os) {
    *os << cell.type.toStdString() << ":" << cell.value.toStdString();
}
using OfficeRows = QList<QList<OfficeCell>>;

OfficeCell ReadCell(QXmlStreamReader& xml) {
    const QXmlStreamAttributes attributes = xml.attributes();
    OfficeCell cell{attributes.value("office:value-type").toString(), {}};
    if (cell.type == "date")
        cell.value = attributes.value("office:date-value").toString();
    else if (cell.type == "float")
        cell.value = attributes.value("office:value").toString();
    QStringList paragraphs;
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QStringLiteral("text:p"))
            paragraphs.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else
            xml.skipCurrentElement();
    }
    if (cell.type == "string")
        cell.value = paragraphs.join('\n');
    return cell;
}

// The rows of the first sheet of a flat OpenDocument spreadsheet, empty cells as empty types.
OfficeRows ReadFods(const QByteArray& fods) {
    OfficeRows rows;
    QXmlStreamReader xml(fods);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.qualifiedName() == QStringLiteral("table:table-row")) {
            rows.append(QList<OfficeCell>());
        } else if (xml.qualifiedName() == QStringLiteral("table:table-cell") && !rows.isEmpty()) {
            const int repeated = std::max(1, xml.attributes().value("table:number-columns-repeated").toInt());
            const OfficeCell cell = ReadCell(xml);
            // A row's trailing empty cells are repeated up to the sheet's last column.
            if (!cell.type.isEmpty() || repeated < 100)
                for (int i = 0; i < repeated; ++i)
                    rows.last().append(cell);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

class XlsxFileTest : public testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_OFFICE(); }

    // The workbook written for `table` and converted by LibreOffice to `format`: the converted bytes.
    QByteArray Converted(const SheetTable& table, const QString& format) {
        QString error;
        const std::optional<QByteArray> book = XlsxFile::Write(table, &error);
        EXPECT_TRUE(book) << error.toStdString();
        const QString path = m_dir.filePath("客户.xlsx");
        WriteFile(path, book.value_or(QByteArray()));
        const QString converted = OfficeConvert::Convert(path, format, m_dir.path());
        EXPECT_FALSE(converted.isEmpty()) << "LibreOffice converted nothing";
        return ReadAll(converted);
    }

    QTemporaryDir m_dir;
};

// The workbook opened by LibreOffice and saved as CSV gives back the records' texts.
TEST_F(XlsxFileTest, ReadByLibreOfficeGivesTheRecordsBack) {
    QString csv =
        QString::fromUtf8(Converted(CustomerSheet::Table(kExportRows, Role::Owner),
                                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"));
    csv.replace("\r\n", "\n");
    EXPECT_EQ(csv,
              "先生姓名,小姐姓名,联系电话,家庭地址,佳期,拍摄时间,接待小姐,生日,套系金额,套系名称,套系内容,"
              "前后期消费总额,vip,预约时间,满意度\n"
              "张三,李四,05718888123,\"杭州市西湖区, \"\"文三路\"\"\",2024-05-01,2024-03-00,王芳,06-15,8800,"
              "金色年华,\"含相册\n两本\",12000,VIP,,好\n"
              ",赵敏,+86 138 0013 8000,,,2023-02-30,,,0,,,0,非贵宾,2025-01-09,一般\n");
}

// Phones stay texts (so the leading zero stays), complete dates are dates, amounts are numbers.
TEST_F(XlsxFileTest, CellsKeepTheirTypes) {
    const OfficeRows rows = ReadFods(Converted(CustomerSheet::Table(kExportRows, Role::Owner), "fods"));
    ASSERT_GE(rows.size(), 3);
    ASSERT_GE(rows[1].size(), 15);
    EXPECT_EQ(rows[0][2], (OfficeCell{"string", "联系电话"}));
    EXPECT_EQ(rows[1][2], (OfficeCell{"string", "05718888123"}));
    EXPECT_EQ(rows[1][4], (OfficeCell{"date", "2024-05-01"}));
    EXPECT_EQ(rows[1][5], (OfficeCell{"string", "2024-03-00"}));
    EXPECT_EQ(rows[1][8], (OfficeCell{"float", "8800"}));
    EXPECT_EQ(rows[1][10], (OfficeCell{"string", "含相册\n两本"}));
    EXPECT_EQ(rows[1][13], (OfficeCell{}));
    EXPECT_EQ(rows[2][0], (OfficeCell{}));
    EXPECT_EQ(rows[2][13], (OfficeCell{"date", "2025-01-09"}));
}

// Any table of texts, numbers and dates goes into a workbook, under a sheet name Excel accepts.
TEST_F(XlsxFileTest, WritesAnyTable) {
    const SheetTable table = {
        "月报/2024:[五月]*", {"日期", "单数", "说明"}, {{QDate(2024, 5, 31), 12.5, QString("=1+1")}}};
    const OfficeRows rows = ReadFods(Converted(table, "fods"));
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[1].mid(0, 3),
              (QList<OfficeCell>{{"date", "2024-05-31"}, {"float", "12.5"}, {"string", "=1+1"}}));
    QString error;
    const QByteArray book = XlsxFile::Write(table, &error).value_or(QByteArray());
    EXPECT_TRUE(book.startsWith("PK")) << "a zip file";
}

} // namespace
