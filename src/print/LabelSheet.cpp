/*
 * Describes label sheets in millimetres and turns them into device pixels. A4 builds each common
 * sheet once, into a static list that Named and UserDefinedDefault read. LabelSheetGeometry adds
 * the start position to a job's label index, then splits the result into a page and a position on
 * that page. PositionRect then takes that position's rectangle in millimetres, shifts it by the
 * calibration offset and rounds it to pixels at the device's resolution.
 */
#include "print/LabelSheet.h"

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;

// A4 leaves gapY at 0 and the paper at its default of 210×297 mm, so the rows of every common
// sheet touch.
LabelSheet A4(const char* name, int columns, int rows, QSizeF label, double marginLeft, double marginTop,
              double gapX) {
    LabelSheet sheet;
    sheet.name = QString::fromUtf8(name);
    sheet.rows = rows;
    sheet.columns = columns;
    sheet.label = label;
    sheet.marginLeft = marginLeft;
    sheet.marginTop = marginTop;
    sheet.gapX = gapX;
    return sheet;
}

} // namespace

bool LabelSheet::FitsPaper() const {
    // There is one gap fewer than there are labels. For 3 columns of 63.5 mm with 2.5 mm gaps from
    // a 7.25 mm margin, right is 7.25 + 190.5 + 5 = 202.75, which is within 210.
    const double right = marginLeft + columns * label.width() + (columns - 1) * gapX;
    const double bottom = marginTop + rows * label.height() + (rows - 1) * gapY;
    return rows > 0 && columns > 0 && label.width() > 0 && label.height() > 0 && marginLeft >= 0 &&
           marginTop >= 0 && gapX >= 0 && gapY >= 0 && right <= paper.width() && bottom <= paper.height();
}

namespace LabelSheets {

// The sizes of the sheets most sold in China and Europe, centred on the paper.
const QList<LabelSheet>& Common() {
    // The list is built on the first call, and the reference returned stays valid for the rest of
    // the program.
    static const QList<LabelSheet> sheets = {
        A4("A4 2×7 (99.1×38.1 mm)", 2, 7, {99.1, 38.1}, 4.65, 15.15, 2.5),
        A4("A4 2×8 (99.1×33.9 mm)", 2, 8, {99.1, 33.9}, 4.65, 12.9, 2.5),
        A4("A4 3×7 (63.5×38.1 mm)", 3, 7, {63.5, 38.1}, 7.25, 15.15, 2.5),
        A4("A4 3×8 (63.5×33.9 mm)", 3, 8, {63.5, 33.9}, 7.25, 12.9, 2.5),
        A4("A4 4×10 (48.5×25.4 mm)", 4, 10, {48.5, 25.4}, 8, 21.5, 0),
    };
    return sheets;
}

std::optional<LabelSheet> Named(const QString& name) {
    for (const LabelSheet& sheet : Common())
        if (sheet.name == name)
            return sheet;
    return std::nullopt;
}

LabelSheet UserDefinedDefault() {
    // Index 3 is the 3×8 entry, so reordering the list changes this default.
    LabelSheet sheet = Common()[3];
    sheet.name = "自定义";
    return sheet;
}

} // namespace LabelSheets

LabelSheetGeometry::LabelSheetGeometry(const LabelSheet& sheet, QSize dpi, int start, QPointF offsetMm)
    : m_sheet(sheet), m_dpi(dpi), m_start(start), m_offsetMm(offsetMm) {}

int LabelSheetGeometry::PageCount(int labels) const {
    // The page count is the page of the last label plus one. With start 5 on a 3×8 sheet (24
    // labels), 20 labels end at position 24, which is page 1, so the job takes 2 pages.
    return labels <= 0 ? 0 : Place(labels - 1).page + 1;
}

LabelRect LabelSheetGeometry::Place(int index) const {
    const int position = m_start + index;
    // Needs a sheet with at least one row and one column, as FitsPaper requires.
    return {position / m_sheet.LabelsPerSheet(), PositionRect(position % m_sheet.LabelsPerSheet())};
}

// Both edges are rounded from millimetres, so rounding never adds up along a row.
QRect LabelSheetGeometry::PositionRect(int position) const {
    const int column = position % m_sheet.columns;
    const int row = position / m_sheet.columns;
    const double left = m_offsetMm.x() + m_sheet.marginLeft + column * (m_sheet.label.width() + m_sheet.gapX);
    const double top = m_offsetMm.y() + m_sheet.marginTop + row * (m_sheet.label.height() + m_sheet.gapY);
    const QPoint topLeft(ToPixelsX(left), ToPixelsY(top));
    const QPoint end(ToPixelsX(left + m_sheet.label.width()), ToPixelsY(top + m_sheet.label.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// At 300 dpi, 25.4 mm is 300 pixels, and 7.25 mm rounds from 85.6 to 86.
int LabelSheetGeometry::ToPixelsX(double mm) const {
    return int(std::lround(mm * m_dpi.width() / kMmPerInch));
}

int LabelSheetGeometry::ToPixelsY(double mm) const {
    return int(std::lround(mm * m_dpi.height() / kMmPerInch));
}
