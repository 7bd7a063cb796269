#pragma once

#include <QPoint>
#include <QString>

#include <algorithm>

// Where address labels go on paper. Positions are in points (1/72 inch) from the top-left corner
// of the printer's printable area.
namespace LabelLayout {

constexpr int kUsableWidth = 574;
constexpr int kPageHeight = 840;
constexpr int kRowPitch = 20;
constexpr int kRowsPerPage = kPageHeight / kRowPitch - 2;

// A position in points as device pixels at `dpi` pixels per inch, rounded to the nearest pixel
// (halves away from zero).
int PointsToPixels(int points, int dpi);

} // namespace LabelLayout

// One label's page and the top-left corner of its text.
struct LabelPlace {
    int page = 0;
    QPoint points;
    bool operator==(const LabelPlace&) const = default;
};

// The grid of labels for a number of labels per row.
class LabelGrid {
  public:
    // The grid for the stored 每行打印条数, read as an integer the way the connection layer reads
    // one. The settings page offers 1 and 2: anything below 1 (or not a number) gives one label per
    // row, anything above 2 gives two, so the column width never becomes zero or leaves the paper.
    static LabelGrid ForStoredValue(const QString& stored);

    int LabelsPerRow() const { return m_labelsPerRow; }
    int ColumnWidth() const { return LabelLayout::kUsableWidth / m_labelsPerRow; }
    int LabelsPerPage() const { return m_labelsPerRow * LabelLayout::kRowsPerPage; }
    int PageCount(int labels) const { return (labels + LabelsPerPage() - 1) / LabelsPerPage(); }
    // What the confirmation quotes as labels per page.
    int ShownPerPage(int labels) const { return std::min(labels, LabelsPerPage()); }

    // The place of label `index` (0-based, in printing order): pages fill left to right, then row
    // by row, 20 points apart.
    LabelPlace Place(int index) const;

  private:
    explicit LabelGrid(int labelsPerRow) : m_labelsPerRow(labelsPerRow) {}

    int m_labelsPerRow;
};
