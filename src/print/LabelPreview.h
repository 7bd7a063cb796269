#pragma once

#include <QString>

#include <functional>

class LabelSheetPainter;
class QPrinter;
class QWidget;

namespace LabelPreview {

// Shows what `paint` puts on the sheet's paper in the print preview, from which the user prints
// it: the preview paints again for the printer chosen there, with that printer's calibration, so
// the paper gets what the preview showed. `printerName` preselects a printer (none: the default).
// After printing, a painting that failed is reported.
void Run(const LabelSheetPainter& sheet, const std::function<bool(QPrinter&)>& paint, QWidget* owner,
         const QString& printerName = {});

} // namespace LabelPreview
