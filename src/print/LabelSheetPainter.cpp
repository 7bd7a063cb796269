/*
 * Paints label sheets on a QPrinter, for both the preview and the print. SetUpPrinter must run
 * first, so that the page is the sheet's paper with no margins, which matches the geometry's
 * origin at the paper's corner. Both paint methods build a LabelSheetGeometry from the printer's
 * logical resolution, the start position and the printer's stored calibration offset. PaintLabels
 * fits each label's lines with LabelTextFit and draws them. PaintOutlines draws one sheet of
 * numbered frames.
 */
#include "print/LabelSheetPainter.h"

#include "print/LabelSettings.h"
#include "print/LabelTextFit.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr double kInnerMarginMm = 2;
constexpr double kPointSize = 11;
constexpr double kMinPointSize = 6;

void DrawLines(QPainter& painter, const QList<FittedLine>& lines, const QRectF& box) {
    // Summing the heights first lets the block of lines be centred as a whole rather than line by
    // line.
    double height = 0;
    for (const FittedLine& line : lines)
        height += line.height;
    double y = box.top() + (box.height() - height) / 2;
    for (const FittedLine& line : lines) {
        painter.setFont(line.font);
        painter.drawText(QRectF(box.left(), y, box.width(), line.height), Qt::AlignLeft | Qt::AlignVCenter,
                         line.text);
        y += line.height;
    }
}

} // namespace

LabelSheetPainter::LabelSheetPainter(const LabelSheet& sheet, int start) : m_sheet(sheet), m_start(start) {}

void LabelSheetPainter::SetUpPrinter(QPrinter& printer) const {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(m_sheet.paper, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(), QPageLayout::Millimeter));
}

LabelSheetGeometry LabelSheetPainter::Geometry(const QPrinter& printer) const {
    return LabelSheetGeometry(m_sheet, QSize(printer.logicalDpiX(), printer.logicalDpiY()), m_start,
                              PrinterOffsets::For(printer.printerName()));
}

bool LabelSheetPainter::PaintLabels(QPrinter& printer, const QList<QStringList>& labels) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font = painter.font();
    font.setPointSizeF(kPointSize);
    const LabelTextFit fit(font, kMinPointSize, &printer);
    const LabelSheetGeometry geometry = Geometry(printer);
    // The inner margin in device pixels, taken from the horizontal resolution and used on all four
    // sides. At 600 dpi, 2 mm is about 47 pixels.
    const double margin = kInnerMarginMm * printer.logicalDpiX() / 25.4;
    bool printed = true;
    int page = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const LabelRect place = geometry.Place(i);
        // Labels come in page order, so pages are added until the label's page is reached. newPage
        // is called before the && test, so a refused page is remembered while painting goes on.
        for (; page < place.page; ++page)
            printed = printer.newPage() && printed;
        const QRectF box = QRectF(place.pixels).adjusted(margin, margin, -margin, -margin);
        DrawLines(painter, fit.Fit(labels[i], box.size()), box);
    }
    // end() is still called after a refused page, so the painter is always closed.
    return painter.end() && printed;
}

bool LabelSheetPainter::PaintOutlines(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The pen width grows with the resolution: 4 pixels at 600 dpi, about 0.17 mm.
    painter.setPen(QPen(Qt::black, printer.logicalDpiX() / 150.0));
    const LabelSheetGeometry geometry = Geometry(printer);
    for (int position = 0; position < m_sheet.LabelsPerSheet(); ++position) {
        const QRect rect = geometry.PositionRect(position);
        painter.drawRect(rect);
        // Positions are numbered from 1, as the sheet picture numbers them.
        painter.drawText(rect, Qt::AlignCenter, QString::number(position + 1));
    }
    return painter.end();
}
