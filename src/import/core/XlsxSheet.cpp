#include "import/core/XlsxSheet.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QXmlStreamReader>

namespace XlsxSheet {
namespace {

std::optional<QByteArray> Member(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    file.close();
    if (file.getZipError() != UNZ_OK)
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

Sheet Rows(const QByteArray& data, const QStringList& shared) {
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
            const QString text = CellText(xml, type, shared);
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
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = "不是可以读取的 Excel 工作簿 (.xlsx)";
        return std::nullopt;
    }
    const std::optional<QByteArray> workbook = Member(zip, "xl/workbook.xml");
    if (!workbook) {
        *error = "不是可以读取的 Excel 工作簿 (.xlsx)";
        return std::nullopt;
    }
    const QString sheetPath = FirstSheetPath(*workbook, Member(zip, "xl/_rels/workbook.xml.rels").value_or(""));
    const std::optional<QByteArray> sheet = Member(zip, sheetPath);
    if (!sheet) {
        *error = "工作簿中没有工作表 " + sheetPath;
        return std::nullopt;
    }
    const QStringList shared = SharedStrings(Member(zip, "xl/sharedStrings.xml").value_or(""));
    return Rows(*sheet, shared);
}

} // namespace XlsxSheet
