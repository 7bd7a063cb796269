/*
 * Runs a sheet print job. It asks for the start position, turns each record into label lines using
 * the stored content settings, and gives the print preview a painter bound to that start; the
 * preview paints through the lambda.
 */
#include "print/SheetLabelPrint.h"

#include "print/LabelPreview.h"
#include "print/LabelSheetPainter.h"
#include "print/StartPositionDlg.h"

SheetLabelPrint::SheetLabelPrint(const LabelSheet& sheet, const LabelContent& content, QWidget* owner)
    : m_sheet(sheet), m_content(content), m_owner(owner) {}

void SheetLabelPrint::Print(const QList<LabelRecord>& records) {
    StartPositionDlg start(m_sheet, int(records.size()), m_owner);
    // Cancelling the start dialog ends the job with nothing printed.
    if (start.exec() != QDialog::Accepted)
        return;
    QList<QStringList> labels;
    for (const LabelRecord& record : records)
        labels.append(LabelLines(record, m_content));
    const LabelSheetPainter painter(m_sheet, start.Start());
    // The lambda refers to the local painter and labels, so it can only be used while Print runs.
    LabelPreview::Run(
        painter, [&](QPrinter& printer) { return painter.PaintLabels(printer, labels); }, m_owner);
}
