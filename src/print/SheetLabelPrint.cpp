#include "print/SheetLabelPrint.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "print/LabelSheetPainter.h"
#include "print/StartPositionDlg.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

SheetLabelPrint::SheetLabelPrint(const LabelSheet& sheet, const LabelContent& content, QWidget* owner)
    : m_sheet(sheet), m_content(content), m_owner(owner) {}

void SheetLabelPrint::Print(const QList<LabelRecord>& records) {
    StartPositionDlg start(m_sheet, int(records.size()), m_owner);
    if (start.exec() != QDialog::Accepted)
        return;
    QList<QStringList> labels;
    for (const LabelRecord& record : records)
        labels.append(LabelLines(record, m_content));
    Preview(labels, start.Start());
}

// The preview paints the pages again for the printer the user chooses in it, with that printer's
// calibration, so the paper gets what the preview showed.
void SheetLabelPrint::Preview(const QList<QStringList>& labels, int start) {
    const LabelSheetPainter painter(m_sheet, start);
    QPrinter printer(QPrinter::HighResolution);
    painter.SetUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, m_owner);
    preview.setWindowTitle("打印预览");
    bool painted = true; // the last painting, which is the paper's once the user printed
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { painted = painter.PaintLabels(*target, labels); });
    if (preview.exec() == QDialog::Accepted && !painted)
        MessageService::Inform(m_owner, "标签没有全部打印出来！", ProgramInfo::ProgramName());
}
