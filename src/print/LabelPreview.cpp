/*
 * Runs the print preview of a label sheet on a high-resolution printer prepared by the sheet
 * painter, painting through the given callback each time the preview asks.
 */
#include "print/LabelPreview.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "print/LabelSheetPainter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace LabelPreview {

void Run(const LabelSheetPainter& sheet, const std::function<bool(QPrinter&)>& paint, QWidget* owner,
         const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    sheet.SetUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle("打印预览");
    bool painted = true; // the last painting, which is the paper's once the user printed
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { painted = paint(*target); });
    // Only the last painting is judged, and only when the user printed; a cancelled preview
    // reports nothing even if a painting failed.
    if (preview.exec() == QDialog::Accepted && !painted)
        MessageService::Inform(owner, "标签没有全部打印出来！", ProgramInfo::ProgramName());
}

} // namespace LabelPreview
