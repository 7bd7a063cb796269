#pragma once

#include "print/LabelSheet.h"

#include <QList>
#include <QStringList>

class QPrinter;

// Paints the labels of a sheet layout on a printer, alike for its preview and its paper: each
// label's lines fitted into its rectangle (moved by the printer's calibration), inside a small
// inner margin, centred from top to bottom.
class LabelSheetPainter {
  public:
    LabelSheetPainter(const LabelSheet& sheet, int start);

    // Gives the printer the sheet's paper and no margins: label positions are measured from the
    // paper's corner, not from what the printer can reach.
    void SetUpPrinter(QPrinter& printer) const;
    // False when the printer refused the job or a page.
    bool PaintLabels(QPrinter& printer, const QList<QStringList>& labels) const;
    // The calibration test page: the outline and number of every label of one sheet.
    bool PaintOutlines(QPrinter& printer) const;

  private:
    LabelSheetGeometry Geometry(const QPrinter& printer) const;

    LabelSheet m_sheet;
    int m_start;
};
