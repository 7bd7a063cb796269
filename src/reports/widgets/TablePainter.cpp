/*
 * Draws an item model as a grid of framed cells that fits a given width, for printing and for
 * pictures. The constructor measures every column from the model's texts in bold. It then either
 * stretches the columns to fill the width, or keeps them and sets a scale that shrinks the whole
 * table. Each draw call applies that scale itself and returns the scaled height, so callers just
 * add heights to their running top.
 */
#include "reports/widgets/TablePainter.h"

#include "reports/widgets/ReportCharts.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kHeaderLines = 2;
const QColor kHeaderShade(235, 235, 235);

} // namespace

TablePainter::TablePainter(const QAbstractItemModel& model, int fontPixels, double width)
    : m_model(model), m_font(PixelFont(fontPixels)), m_bold(PixelFont(fontPixels, true)) {
    const QFontMetricsF metrics(m_font);
    // The padding is one average character width on each side of a cell's text. Rows are a line
    // and a half high, and the header two and a half lines.
    m_padding = metrics.averageCharWidth();
    m_rowHeight = metrics.height() * 1.5;
    m_headerHeight = metrics.height() * kHeaderLines + metrics.height() * 0.5;
    MeasureColumns();
    // A narrow table is widened to the room, a wide one drawn smaller.
    const double natural = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
    // Example for width 1000: natural widths of 300 and 200 are stretched to 600 and 400. Natural
    // widths totalling 2000 stay as they are, and the scale becomes 0.5.
    if (natural > width)
        m_scale = width / natural;
    else
        for (double& column : m_widths)
            column *= width / natural;
}

int TablePainter::Rows() const {
    return m_model.rowCount();
}

// A column is as wide as its widest cell, or the first half of its header, which may take two lines.
void TablePainter::MeasureColumns() {
    const QFontMetricsF metrics(m_bold);
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const QString header = m_model.headerData(column, Qt::Horizontal).toString();
        // A six-character header is measured by its first three characters, and a five-character
        // one also by three.
        double widest = metrics.horizontalAdvance(header.left((header.size() + kHeaderLines - 1) / kHeaderLines));
        for (int row = 0; row < m_model.rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(m_model.index(row, column).data().toString()));
        m_widths.append(widest + 2 * m_padding);
    }
}

double TablePainter::DrawHeader(QPainter& painter, double top) const {
    DrawCells(painter, -1, top, m_headerHeight);
    return HeaderHeight();
}

double TablePainter::DrawRow(QPainter& painter, int row, double top) const {
    DrawCells(painter, row, top, m_rowHeight);
    return RowHeight();
}

// A line without texts (a gap between the table's parts) stays blank.
void TablePainter::DrawCells(QPainter& painter, int row, double top, double height) const {
    if (row >= 0 && !m_model.index(row, 0).data(Qt::TextAlignmentRole).isValid())
        return;
    painter.save();
    painter.translate(0, top);
    // Translating before scaling keeps `top` in the caller's units, while cell widths and heights
    // stay unscaled.
    painter.scale(m_scale, m_scale);
    double left = 0;
    for (int column = 0; column < m_widths.size(); ++column) {
        const QRectF cell(left, 0, m_widths[column], height);
        if (row < 0)
            DrawHeaderCell(painter, cell, m_model.headerData(column, Qt::Horizontal).toString());
        else
            DrawCell(painter, cell, m_model.index(row, column));
        left += cell.width();
    }
    painter.restore();
}

void TablePainter::DrawHeaderCell(QPainter& painter, const QRectF& cell, const QString& text) const {
    painter.setFont(m_bold);
    painter.fillRect(cell, kHeaderShade);
    painter.setPen(Qt::black);
    painter.drawRect(cell);
    painter.drawText(cell.adjusted(m_padding, 0, -m_padding, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void TablePainter::DrawCell(QPainter& painter, const QRectF& cell, const QModelIndex& index) const {
    painter.setFont(index.data(Qt::FontRole).value<QFont>().bold() ? m_bold : m_font);
    painter.setPen(Qt::black);
    // The frame is drawn in black before the model's foreground colour is applied, so a grey
    // colour only greys the text.
    painter.drawRect(cell);
    const QVariant color = index.data(Qt::ForegroundRole);
    if (color.isValid())
        painter.setPen(color.value<QBrush>().color());
    painter.drawText(cell.adjusted(m_padding, 0, -m_padding, 0), index.data(Qt::TextAlignmentRole).toInt(),
                     index.data().toString());
}
