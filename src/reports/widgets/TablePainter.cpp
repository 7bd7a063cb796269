#include "reports/widgets/TablePainter.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kHeaderLines = 2;
const QColor kHeaderShade(235, 235, 235);

} // namespace

TablePainter::TablePainter(const QAbstractItemModel& model, int fontPixels, double width) : m_model(model) {
    m_font.setPixelSize(fontPixels);
    const QFontMetricsF metrics(m_font);
    m_padding = metrics.averageCharWidth();
    m_rowHeight = metrics.height() * 1.5;
    m_headerHeight = metrics.height() * kHeaderLines + metrics.height() * 0.5;
    MeasureColumns();
    const double natural = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
    if (natural > width)
        m_scale = width / natural;
}

int TablePainter::Rows() const {
    return m_model.rowCount();
}

// A column is as wide as its widest cell, or half its header, which may take two lines.
void TablePainter::MeasureColumns() {
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    for (int column = 0; column < m_model.columnCount(); ++column) {
        double widest = metrics.horizontalAdvance(m_model.headerData(column, Qt::Horizontal).toString()) /
                        kHeaderLines;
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
    painter.scale(m_scale, m_scale);
    const bool header = row < 0;
    double left = 0;
    for (int column = 0; column < m_widths.size(); ++column) {
        const QRectF cell(left, 0, m_widths[column], height);
        const QModelIndex index = m_model.index(row, column);
        QFont font = m_font;
        font.setBold(header || index.data(Qt::FontRole).value<QFont>().bold());
        painter.setFont(font);
        if (header)
            painter.fillRect(cell, kHeaderShade);
        painter.drawRect(cell);
        const int alignment = header ? int(Qt::AlignCenter | Qt::TextWordWrap)
                                     : index.data(Qt::TextAlignmentRole).toInt();
        const QString text = header ? m_model.headerData(column, Qt::Horizontal).toString() : index.data().toString();
        painter.drawText(cell.adjusted(m_padding, 0, -m_padding, 0), alignment, text);
        left += cell.width();
    }
    painter.restore();
}
