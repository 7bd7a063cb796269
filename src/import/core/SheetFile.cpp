/*
 * Reads a file to import into rows. A file with an .xlsx suffix goes to the workbook reader; any
 * other file is decoded as text in the given or detected encoding and then split by the separator
 * detected in it. Failures leave the rows empty and set the error.
 */
#include "import/core/SheetFile.h"

#include "import/core/DelimitedText.h"
#include "import/core/TextDecoding.h"
#include "import/core/XlsxSheet.h"

#include <QFile>
#include <QFileInfo>

SheetFile SheetFile::Read(const QString& path, const QString& encoding) {
    SheetFile sheet;
    if (QFileInfo(path).suffix().compare("xlsx", Qt::CaseInsensitive) == 0) {
        if (std::optional<Sheet> rows = XlsxSheet::Read(path, &sheet.error))
            sheet.rows = std::move(*rows);
        return sheet;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        sheet.error = file.errorString();
        return sheet;
    }
    const QByteArray bytes = file.readAll();
    // The encoding is recorded even when decoding fails, so a caller can show it and offer
    // another.
    sheet.encoding = encoding.isEmpty() ? TextDecoding::Detect(bytes) : encoding;
    const std::optional<QString> text = TextDecoding::Decode(bytes, sheet.encoding);
    if (!text) {
        sheet.error = "文件不是 " + sheet.encoding + " 编码的文本";
        return sheet;
    }
    sheet.rows = DelimitedText::Read(*text, DelimitedText::DetectSeparator(*text));
    return sheet;
}
