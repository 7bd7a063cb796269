#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

// A sheet of self-adhesive labels in a grid. Lengths in millimetres, from the paper's top-left
// corner.
struct LabelSheet {
    QString name;
    int rows = 1;
    int columns = 1;
    QSizeF label;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0; // between two labels of a row
    double gapY = 0; // between two rows
    QSizeF paper{210, 297};

    int LabelsPerSheet() const { return rows * columns; }
    // The whole grid lies on the paper, and every label has an area.
    bool FitsPaper() const;
    bool operator==(const LabelSheet&) const = default;
};

namespace LabelSheets {

// The common A4 sheets: 2×7, 2×8, 3×7, 3×8 and 4×10 labels.
const QList<LabelSheet>& Common();
// The common sheet of that name.
std::optional<LabelSheet> Named(const QString& name);
// The sheet a user defines first: the 3×8 A4 sheet.
LabelSheet UserDefinedDefault();

} // namespace LabelSheets

// One label's page and its rectangle in device pixels from the paper's top-left corner.
struct LabelRect {
    int page = 0;
    QRect pixels;
    bool operator==(const LabelRect&) const = default;
};

// Where the labels of a job go on a printer: the sheet's grid at the printer's resolution, moved by
// the printer's calibration, the first label at a start position (0-based, row by row) of the
// first sheet so that a partly used sheet is used up.
class LabelSheetGeometry {
  public:
    LabelSheetGeometry(const LabelSheet& sheet, QSize dpi, int start = 0, QPointF offsetMm = {});

    int PageCount(int labels) const;
    // Label `index` of the job (0-based, in printing order).
    LabelRect Place(int index) const;
    // The rectangle of a position on a sheet (0-based, row by row).
    QRect PositionRect(int position) const;

  private:
    int ToPixelsX(double mm) const;
    int ToPixelsY(double mm) const;

    LabelSheet m_sheet;
    QSize m_dpi;
    int m_start;
    QPointF m_offsetMm;
};
