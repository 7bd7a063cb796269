/*
 * Picks a writer by ExportFormat and puts its bytes in place. Bytes builds the table or the
 * contacts for the role and hands them to the xlsx, CSV or vCard writer, and Save writes them
 * through QSaveFile. Write chains the two, so a failed Bytes never touches the path.
 */
#include "export/core/RecordExport.h"

#include "export/core/CsvFile.h"
#include "export/core/XlsxFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace RecordExport {

namespace {

// FormatOf matches only against this list, so a format missing here is never recognised from a
// file name.
constexpr ExportFormat kFormats[] = {ExportFormat::Xlsx, ExportFormat::Csv, ExportFormat::VCard};

} // namespace

QString Suffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::VCard:
        return QStringLiteral("vcf");
    }
    return {};
}

std::optional<ExportFormat> FormatOf(const QString& path) {
    // toLower lets "Book.XLSX" match "xlsx". A name with no dot has an empty suffix and matches
    // nothing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ExportFormat format : kFormats)
        if (suffix == Suffix(format))
            return format;
    return std::nullopt;
}

std::optional<QByteArray> Bytes(const std::vector<CustomerRow>& rows, const ExportChoice& choice,
                                QString* error) {
    switch (choice.format) {
    case ExportFormat::Xlsx:
        return XlsxFile::Write(CustomerSheet::Table(rows, choice.role), error);
    case ExportFormat::Csv:
        return CsvFile::Write(CustomerSheet::Table(rows, choice.role),
                              choice.gb18030 ? CsvFile::Encoding::Gb18030 : CsvFile::Encoding::Utf8WithBom);
    case ExportFormat::VCard:
        return VCardFile::Write(CustomerSheet::Contacts(rows, choice.role));
    }
    return std::nullopt;
}

bool Save(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // commit moves the finished temporary file over the path. If open, a short write or commit
    // fails, the QSaveFile discards its temporary file.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

bool Write(const QString& path, const std::vector<CustomerRow>& rows, const ExportChoice& choice,
           QString* error) {
    const std::optional<QByteArray> bytes = Bytes(rows, choice, error);
    return bytes && Save(path, *bytes, error);
}

} // namespace RecordExport
