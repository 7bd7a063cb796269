#include "import/core/XlsxSheet.h"

#include "import/core/ExcelDays.h"

#include <minizip/unzip.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>

namespace XlsxSheet {
namespace {

// minizip itself, not a wrapper around it: the workbook writer uses the same library, and a
// second copy of its functions in the program would take the writer's calls.
using Zip = std::unique_ptr<std::remove_pointer_t<unzFile>, decltype(&unzClose)>;

// No part of a studio's workbook comes near this; a file claiming more is not read into memory.
constexpr ZPOS64_T kLargestMember = 512 * 1024 * 1024;

std::optional<QByteArray> Member(unzFile zip, const QString& name) {
    unz_file_info64 info{};
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kLargestMember || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray data(qsizetype(info.uncompressed_size), Qt::Uninitialized);
    const int read = data.isEmpty() ? 0 : unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
    // Closing checks the member's CRC once all of it was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK || read != data.size())
        return std::nullopt;
    return data;
}

// The text of an <si> or <is> element: its <t> elements joined (rich text has several).
QString ElementText(QXmlStreamReader& xml) {
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == end))
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && xml.name() == u"rPh") // phonetic guide, not cell text
            xml.skipCurrentElement();
    return text;
}

QStringList SharedStrings(const QByteArray& data) {
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(ElementText(xml));
    return strings;
}

// The sheet the workbook names first, as a member of the archive.
QString FirstSheetPath(const QByteArray& workbook, const QByteArray& relations) {
    QXmlStreamReader book(workbook);
    QString id;
    while (!book.atEnd() && id.isEmpty())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            for (const QXmlStreamAttribute& attribute : book.attributes())
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
    QXmlStreamReader rels(relations);
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship" &&
            rels.attributes().value("Id") == id) {
            const QString target = rels.attributes().value("Target").toString();
            return target.startsWith('/') ? target.mid(1) : "xl/" + target;
        }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Excel keeps a date as a day number and shows it as a date through the cell's number format.
// Such cells are read as the dates they show, counted in the workbook's own date system.
struct DateCells {
    std::vector<bool> styles; // per cell format (a cell's "s"): whether it shows a date
    QDate epoch;              // day 0
};

// Excel's built-in formats that show a date (the rest show numbers, or times of day only).
bool BuiltInDate(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A format of the workbook's own shows a date when it has a year or day part outside its
// quoted texts, escaped characters and [colour or locale] brackets.
bool FormatShowsDate(const QString& code) {
    static const QRegularExpression kLiterals(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]"));
    QString parts = code;
    parts.remove(kLiterals);
    return parts.contains('y', Qt::CaseInsensitive) || parts.contains('d', Qt::CaseInsensitive);
}

std::vector<bool> DateStyles(const QByteArray& styles) {
    QHash<int, bool> customDate;
    std::vector<bool> dated;
    QXmlStreamReader xml(styles);
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"numFmt")
            customDate[xml.attributes().value("numFmtId").toInt()] =
                FormatShowsDate(xml.attributes().value("formatCode").toString());
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (inCellFormats && xml.name() == u"xf") {
            const int id = xml.attributes().value("numFmtId").toInt();
            dated.push_back(customDate.value(id, BuiltInDate(id)));
        }
    }
    return dated;
}

// The epoch of the workbook's date system: a workbook made on an old Mac says date1904.
QDate Epoch(const QByteArray& workbook) {
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"workbookPr") {
            const QStringView date1904 = xml.attributes().value("date1904");
            return date1904 == u"1" || date1904 == u"true" ? ExcelDays::k1904Epoch : ExcelDays::k1900Epoch;
        }
    return ExcelDays::k1900Epoch;
}

// The column of a cell reference ("C12": 2).
int ColumnOf(QStringView reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column - 1;
}

QString CellText(QXmlStreamReader& xml, const QString& type, const QStringList& shared) {
    QString value;
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c")) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"is")
            value = ElementText(xml);
        else if (xml.name() == u"v")
            value = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    if (type == u"s")
        return shared.value(value.toInt());
    if (type == u"b")
        return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value;
}

Sheet Rows(const QByteArray& data, const QStringList& shared, const DateCells& dates) {
    Sheet rows;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            // Rows Excel leaves out (all empty) come back as empty rows, so row numbers hold.
            const int number = xml.attributes().value("r").toInt();
            while (number > 0 && rows.size() < number - 1)
                rows.append(QStringList());
            rows.append(QStringList());
        } else if (xml.name() == u"c" && !rows.isEmpty()) {
            const QString reference = xml.attributes().value("r").toString();
            const QString type = xml.attributes().value("t").toString();
            const int column = reference.isEmpty() ? int(rows.last().size()) : ColumnOf(reference);
            const size_t style = xml.attributes().value("s").toUInt();
            const bool dated = (type.isEmpty() || type == u"n") && style < dates.styles.size() && dates.styles[style];
            const QString value = CellText(xml, type, shared);
            const QString text = dated ? ExcelDays::Date(value, dates.epoch).value_or(value) : value;
            QStringList& row = rows.last();
            while (row.size() <= column)
                row.append(QString());
            row[column] = text;
        }
    }
    return rows;
}

} // namespace

std::optional<Sheet> Read(const QString& path, QString* error) {
    const Zip zip(unzOpen64(QFile::encodeName(path).constData()), &unzClose);
    if (!zip) {
        *error = "不是可以读取的 Excel 工作簿 (.xlsx)";
        return std::nullopt;
    }
    const std::optional<QByteArray> workbook = Member(zip.get(), "xl/workbook.xml");
    if (!workbook) {
        *error = "不是可以读取的 Excel 工作簿 (.xlsx)";
        return std::nullopt;
    }
    const QString sheetPath =
        FirstSheetPath(*workbook, Member(zip.get(), "xl/_rels/workbook.xml.rels").value_or(""));
    const std::optional<QByteArray> sheet = Member(zip.get(), sheetPath);
    if (!sheet) {
        *error = "工作簿中没有工作表 " + sheetPath;
        return std::nullopt;
    }
    const QStringList shared = SharedStrings(Member(zip.get(), "xl/sharedStrings.xml").value_or(""));
    const DateCells dates{DateStyles(Member(zip.get(), "xl/styles.xml").value_or("")), Epoch(*workbook)};
    return Rows(*sheet, shared, dates);
}

} // namespace XlsxSheet
