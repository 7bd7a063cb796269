/*
 * Draws a label sheet scaled to a fixed height of 300 pixels and lets a click choose the start
 * position. Positions come from LabelSheetGeometry in tenths of a millimetre and are scaled down
 * to the picture, so the picture uses the same grid arithmetic as printing. SetStart is the one
 * place the start changes; it repaints and emits StartChanged.
 */
#include "print/SheetPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPaperHeight = 300; // pixels

} // namespace

SheetPicture::SheetPicture(const LabelSheet& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet) {
    setObjectName("m_sheetPicture");
    // The width keeps the paper's proportions, and the extra pixel makes room for the frame's
    // right and bottom edges. A4 gives 210 × 300/297 ≈ 212, plus 1.
    setFixedSize(int(sheet.paper.width() * Scale()) + 1, kPaperHeight + 1);
    setCursor(Qt::PointingHandCursor);
}

double SheetPicture::Scale() const {
    return kPaperHeight / m_sheet.paper.height();
}

void SheetPicture::SetStart(int position) {
    // Positions off the sheet and the current start are ignored, so StartChanged is only emitted
    // on a real change.
    if (position < 0 || position >= m_sheet.LabelsPerSheet() || position == m_start)
        return;
    m_start = position;
    update();
    emit StartChanged(m_start);
}

QRect SheetPicture::PositionRect(int position) const {
    // The geometry at 25.4 "dots per inch" is the sheet in millimetres; scaled, it fits the picture.
    const QRect mm = LabelSheetGeometry(m_sheet, QSize(254, 254)).PositionRect(position);
    // At 254 dots per inch the geometry's units are tenths of a millimetre, so the millimetre
    // scale is divided by 10.
    const double scale = Scale() / 10;
    return QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale).toRect();
}

void SheetPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect().adjusted(0, 0, -1, -1), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int position = 0; position < m_sheet.LabelsPerSheet(); ++position) {
        const QRect label = PositionRect(position).adjusted(1, 1, -1, -1);
        painter.setPen(position == m_start ? QPen(Qt::blue, 2) : QPen(Qt::gray));
        // Positions before the start are filled grey, as used; the start itself gets the blue
        // frame.
        painter.setBrush(position < m_start ? QColor(200, 200, 200) : QColor(Qt::white));
        painter.drawRoundedRect(label, 2, 2);
        painter.setPen(position < m_start ? Qt::gray : Qt::black);
        painter.drawText(label, Qt::AlignCenter, QString::number(position + 1));
    }
}

void SheetPicture::mousePressEvent(QMouseEvent* event) {
    // A click outside every label rectangle leaves the start unchanged.
    for (int position = 0; position < m_sheet.LabelsPerSheet(); ++position)
        if (PositionRect(position).contains(event->position().toPoint()))
            SetStart(position);
}
