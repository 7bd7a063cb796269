#pragma once

#include <QFont>
#include <QList>

class QAbstractItemModel;
class QModelIndex;
class QPainter;
class QRectF;

// Draws a table model's header and rows as framed lines of cells, with the model's texts,
// alignments and bold lines. The columns take the width their texts need, the headers over two
// lines; a table wider than the room it has is drawn smaller to fit.
class TablePainter {
  public:
    // Sizes in the painter's units; `width` is the room across.
    TablePainter(const QAbstractItemModel& model, int fontPixels, double width);

    int Rows() const;
    double HeaderHeight() const { return m_headerHeight * m_scale; }
    double RowHeight() const { return m_rowHeight * m_scale; }
    // Each draws at `top`, from the left edge, and returns the height it took.
    double DrawHeader(QPainter& painter, double top) const;
    double DrawRow(QPainter& painter, int row, double top) const;

  private:
    void MeasureColumns();
    // The row's cells: the header when `row` is -1.
    void DrawCells(QPainter& painter, int row, double top, double height) const;
    void DrawHeaderCell(QPainter& painter, const QRectF& cell, const QString& text) const;
    void DrawCell(QPainter& painter, const QRectF& cell, const QModelIndex& index) const;

    const QAbstractItemModel& m_model;
    QFont m_font;
    QFont m_bold;
    QList<double> m_widths;
    double m_padding;
    double m_rowHeight;
    double m_headerHeight;
    double m_scale = 1;
};
