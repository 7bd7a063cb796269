/*
 * Writes a SheetTable as a one-sheet workbook with libxlsxwriter and returns the file's bytes.
 * Write makes a temporary folder and opens a workbook there, adds the bold and date formats and a
 * sheet with a cleaned name. WriteSheet then fills the sheet row by row and sizes each column from
 * its widest cell. The workbook is closed whether or not filling worked, and the first error is
 * reported. The finished file is then read back into memory, and the folder goes away with the
 * QTemporaryDir.
 */
#include "export/core/XlsxFile.h"

#include "common/core/TextCodec.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Column widths in characters, from the widest text a column holds (a Chinese character counts
// two, as Excel's default font draws it).
constexpr int kMinWidth = 8;
// A column is capped at kMaxWidth characters whatever it holds. A date cell counts as kDateWidth
// whatever its value.
constexpr int kMaxWidth = 60;
constexpr int kDateWidth = 12;

struct Formats {
    lxw_format* header;
    lxw_format* date;
};

// Both formats belong to the workbook and are freed with it by workbook_close. They must exist
// before any cell that uses them is written.
Formats MakeFormats(lxw_workbook* workbook) {
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    return {header, date};
}

// Excel refuses a sheet name with any of these characters or longer than 31 characters.
QString SheetName(const QString& name) {
    QString safe = name;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        safe.replace(c, '_');
    // For example, "a/b" becomes "a_b". A name that is empty after truncation becomes "Sheet1".
    return safe.left(LXW_SHEETNAME_MAX).isEmpty() ? QStringLiteral("Sheet1") : safe.left(LXW_SHEETNAME_MAX);
}

int CellWidth(const SheetCell& cell) {
    if (std::holds_alternative<QDate>(cell))
        return kDateWidth;
    if (const double* number = std::get_if<double>(&cell))
        return int(QString::number(*number, 'f', 0).size());
    return TextCodec::Gb18030Length(std::get<QString>(cell));
}

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const SheetCell& cell,
                    const Formats& formats) {
    if (const QDate* date = std::get_if<QDate>(&cell)) {
        // Only the date parts are set and the time is zero, so the cell holds midnight of that
        // day, shown through the date format.
        lxw_datetime value = {date->year(), date->month(), date->day(), 0, 0, 0};
        return worksheet_write_datetime(sheet, row, col, &value, formats.date);
    }
    if (const double* number = std::get_if<double>(&cell))
        return worksheet_write_number(sheet, row, col, *number, nullptr);
    const QByteArray text = std::get<QString>(cell).toUtf8();
    // An empty text stays an empty cell, as a blank in the record.
    return text.isEmpty() ? LXW_NO_ERROR : worksheet_write_string(sheet, row, col, text.constData(), nullptr);
}

lxw_error WriteSheet(lxw_worksheet* sheet, const SheetTable& table, const Formats& formats) {
    // Each row must be no longer than the header, since widths is sized by the headers and indexed
    // by each cell's column.
    std::vector<int> widths(size_t(table.headers.size()), kMinWidth);
    for (lxw_col_t col = 0; col < lxw_col_t(table.headers.size()); ++col) {
        const QByteArray header = table.headers[col].toUtf8();
        if (lxw_error error = worksheet_write_string(sheet, 0, col, header.constData(), formats.header))
            return error;
        widths[col] = std::max(widths[col], TextCodec::Gb18030Length(table.headers[col]));
    }
    lxw_row_t row = 1;
    for (const SheetRow& cells : table.rows) {
        for (lxw_col_t col = 0; col < lxw_col_t(cells.size()); ++col) {
            if (lxw_error error = WriteCell(sheet, row, col, cells[col], formats))
                return error;
            widths[col] = std::max(widths[col], CellWidth(cells[col]));
        }
        ++row;
    }
    // The +2 leaves a margin past the widest text: a widest text of 70 is capped at 60 and set as
    // 62.
    for (lxw_col_t col = 0; col < lxw_col_t(widths.size()); ++col)
        worksheet_set_column(sheet, col, col, std::min(widths[col], kMaxWidth) + 2, nullptr);
    // Freezing below row 0 keeps the header line in view while the rows scroll.
    worksheet_freeze_panes(sheet, 1, 0);
    return LXW_NO_ERROR;
}

QString Reason(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

namespace XlsxFile {

std::optional<QByteArray> Write(const SheetTable& table, QString* error) {
    // libxlsxwriter writes to a named file only; it and its own working files stay in a private
    // folder, so the caller puts the finished bytes in place whole.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = folder.errorString();
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(folder.filePath("book.xlsx"));
    QByteArray tmpdir = QFile::encodeName(folder.path());
    // The middle field sends libxlsxwriter's own working files into the same private folder.
    // tmpdir is a named local so that its buffer lives through workbook_close.
    lxw_workbook_options options = {LXW_FALSE, tmpdir.data(), LXW_FALSE};
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("the workbook could not be made");
        return std::nullopt;
    }
    const Formats formats = MakeFormats(workbook);
    const QByteArray name = SheetName(table.name).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    // A missing sheet still goes on to workbook_close so that the workbook is freed; it is
    // reported as a memory error.
    const lxw_error written = sheet ? WriteSheet(sheet, table, formats) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error closed = workbook_close(workbook);
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = Reason(written != LXW_NO_ERROR ? written : closed);
        return std::nullopt;
    }
    QFile book(QFile::decodeName(path));
    if (!book.open(QIODevice::ReadOnly)) {
        *error = book.errorString();
        return std::nullopt;
    }
    return book.readAll();
}

} // namespace XlsxFile
