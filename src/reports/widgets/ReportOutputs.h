#pragma once

class QWidget;
class ReportPrint;
class StudioReport;

// Where the report window's report goes: the printer the user chooses, a PDF file, a PNG picture
// or a spreadsheet of its table. File names come from the file dialog; each file is written whole
// before it takes its name, and a failure is told with the reason.
namespace ReportOutputs {

void Print(QWidget* owner, const ReportPrint& print);
void SavePdf(QWidget* owner, const ReportPrint& print);
void SavePicture(QWidget* owner, const ReportPrint& print);
// An xlsx workbook or a CSV text (UTF-8), as the name chosen ends.
void ExportTable(QWidget* owner, const StudioReport& report);

} // namespace ReportOutputs
