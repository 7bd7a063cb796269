/*
 * Turns a SheetTable into CSV bytes. CellText makes each typed cell a text, Line quotes the fields
 * that need it and ends the line in CRLF, and Write joins the header and rows before encoding the
 * whole text once. Only text cells pass through Field, so dates and numbers never get an
 * apostrophe.
 */
#include "export/core/CsvFile.h"

#include "common/core/TextCodec.h"

#include <QLocale>

namespace {

QString CellText(const SheetCell& cell) {
    if (const QDate* date = std::get_if<QDate>(&cell))
        return date->toString(Qt::ISODate);
    if (const double* number = std::get_if<double>(&cell))
        return QLocale::c().toString(*number, 'f', QLocale::FloatingPointShortest);
    return CsvFile::Field(std::get<QString>(cell));
}

QString Quoted(const QString& text) {
    static const QString kNeedsQuotes = QStringLiteral(",\"\r\n");
    for (const QChar c : text)
        if (kNeedsQuotes.contains(c))
            return '"' + QString(text).replace('"', QStringLiteral("\"\"")) + '"';
    return text;
}

QString Line(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(Quoted(field));
    return quoted.join(',') + QStringLiteral("\r\n");
}

} // namespace

namespace CsvFile {

QString Field(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && kFormulaStarts.contains(text.front()) ? '\'' + text : text;
}

QByteArray Write(const SheetTable& table, Encoding encoding) {
    QString text = Line(table.headers);
    for (const SheetRow& row : table.rows) {
        QStringList fields;
        for (const SheetCell& cell : row)
            fields.append(CellText(cell));
        text += Line(fields);
    }
    if (encoding == Encoding::Gb18030)
        return TextCodec::ToGb18030(text);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CsvFile
