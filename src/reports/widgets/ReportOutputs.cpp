/*
 * Sends a report to the printer, a PDF, a PNG picture or a spreadsheet. Each function asks for a
 * destination first, through the printer dialog or the save-file dialog, and does nothing when the
 * user cancels. The PDF, PNG and table bytes are built in memory and then handed to
 * RecordExport::Save at the chosen path. Any failure ends in one message whose title is the
 * program's name.
 */
#include "reports/widgets/ReportOutputs.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "common/widgets/FileChoice.h"
#include "export/core/CsvFile.h"
#include "export/core/RecordExport.h"
#include "export/core/XlsxFile.h"
#include "print/PrinterChoice.h"
#include "reports/core/ReportSheet.h"
#include "reports/widgets/ReportPrint.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <optional>

namespace {

// One message for every failed output: the headline and, when given, the reason, joined by
// MessageService::WithReason.
void TellFailure(QWidget* owner, const QString& what, const QString& reason) {
    MessageService::Inform(owner, MessageService::WithReason(what, reason), ProgramInfo::ProgramName());
}

// The chosen name, with `suffix` added when it ends otherwise; empty when none was chosen.
QString ChosenPath(QWidget* owner, const QString& filter, const QString& suffix) {
    // A case-insensitive match keeps the name as typed. With suffix "pdf", "年报.PDF" stays as it
    // is, "年报" becomes "年报.pdf" and "年报.txt" becomes "年报.txt.pdf".
    const QString path = FileChoice::SaveFileName(owner, filter);
    if (path.isEmpty() || QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + "." + suffix;
}

// The printer writes to a name, not to a device: it writes into a folder of its own first.
std::optional<QByteArray> PdfBytes(const ReportPrint& print, QString* error) {
    // The temporary folder and the file in it are removed when this function returns, after
    // readAll has taken the bytes.
    const QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(folder.filePath("report.pdf"));
    QFile pdf(printer.outputFileName());
    // The order of these checks matters: nothing is printed into an invalid folder, and the file
    // is opened only after the printer has finished writing it.
    if (!folder.isValid() || !print.Print(printer) || !pdf.open(QIODevice::ReadOnly)) {
        *error = folder.isValid() ? pdf.errorString() : folder.errorString();
        return std::nullopt;
    }
    return pdf.readAll();
}

std::optional<QByteArray> TableBytes(const StudioReport& report, ExportFormat format, QString* error) {
    const SheetTable table = ReportSheet::Table(report);
    if (format == ExportFormat::Csv)
        return CsvFile::Write(table, CsvFile::Encoding::Utf8WithBom);
    return XlsxFile::Write(table, error);
}

} // namespace

namespace ReportOutputs {

void Print(QWidget* owner, const ReportPrint& print) {
    const std::unique_ptr<QPrinter> printer = PrinterChoice::Choose(owner);
    // A null printer means the user cancelled the choice, which is not a failure.
    if (printer && !print.Print(*printer))
        TellFailure(owner, "打印没有完成！", {});
}

void SavePdf(QWidget* owner, const ReportPrint& print) {
    const QString path = ChosenPath(owner, "PDF 文件 (*.pdf)", "pdf");
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QByteArray> bytes = PdfBytes(print, &error);
    if (!bytes || !RecordExport::Save(path, *bytes, &error))
        TellFailure(owner, "PDF 文件没有存好！", error);
}

void SavePicture(QWidget* owner, const ReportPrint& print) {
    const QString path = ChosenPath(owner, "PNG 图片 (*.png)", "png");
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    if (!buffer.open(QIODevice::WriteOnly) || !print.Picture().save(&buffer, "PNG") ||
        !RecordExport::Save(path, bytes, &error))
        TellFailure(owner, "图片没有存好！", error);
}

void ExportTable(QWidget* owner, const StudioReport& report) {
    QString path = FileChoice::SaveFileName(owner, "Excel 工作簿 (*.xlsx);;CSV 文本 (*.csv)");
    if (path.isEmpty())
        return;
    // Any other or unknown format falls back to a workbook, so "统计.txt" is written as
    // "统计.txt.xlsx".
    std::optional<ExportFormat> format = RecordExport::FormatOf(path);
    if (format != ExportFormat::Csv && format != ExportFormat::Xlsx) {
        format = ExportFormat::Xlsx;
        path += ".xlsx";
    }
    QString error;
    const std::optional<QByteArray> bytes = TableBytes(report, *format, &error);
    if (!bytes || !RecordExport::Save(path, *bytes, &error))
        TellFailure(owner, "导出没有完成！", error);
}

} // namespace ReportOutputs
