#pragma once

#include "export/core/CustomerSheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

enum class ExportFormat { Xlsx, Csv, VCard };

struct ExportChoice {
    ExportFormat format = ExportFormat::Xlsx;
    bool gb18030 = false; // a CSV in GB18030 instead of UTF-8 with a byte order mark
    Role role = Role::Owner;
};

// Customer records written to an export file of one of the three formats.
namespace RecordExport {

// The format a file name's ending names (.xlsx, .csv, .vcf, in any case); nothing for another.
std::optional<ExportFormat> FormatOf(const QString& path);
// The ending of a format's files, without the dot.
QString Suffix(ExportFormat format);

// The file's bytes; nothing when they could not be made (`error` says why).
std::optional<QByteArray> Bytes(const std::vector<CustomerRow>& rows, const ExportChoice& choice,
                                QString* error);

// Puts `bytes` at `path` whole (a failure leaves what was there as it was); false with the
// reason in `error`.
bool Save(const QString& path, const QByteArray& bytes, QString* error);

// Writes the file whole (a failure leaves what was at `path` as it was); false with the reason in
// `error`.
bool Write(const QString& path, const std::vector<CustomerRow>& rows, const ExportChoice& choice,
           QString* error);

} // namespace RecordExport
