#pragma once

#include "print/LabelContent.h"
#include "print/LabelSheet.h"

#include <QPointF>
#include <QString>

#include <optional>

// How this computer prints address labels: the layout of its label paper, the sheet its user
// defined, and what a label says. They belong to the desk and its printer, not to the studio's
// data, so they live in the user's settings folder.
struct LabelSettings {
    // The layout of the system parameter 每行打印条数, which stays the default.
    static inline const QString kContinuous = "连续打印";
    static inline const QString kUserDefined = "自定义";

    QString layout = kContinuous; // kContinuous, kUserDefined or the name of a common sheet
    LabelSheet userDefined = LabelSheets::UserDefinedDefault();
    LabelContent content;

    // The sheet of the chosen layout; nothing for the continuous layout (or a layout no longer known).
    std::optional<LabelSheet> Sheet() const;

    static LabelSettings Read();
    // False when the settings file cannot be written.
    bool Write() const;
    bool operator==(const LabelSettings&) const = default;
};

// The calibration of each printer: how far its labels are moved right and down, in millimetres, to
// meet the labels of its paper. Kept by printer name in the user's settings folder.
namespace PrinterOffsets {

QPointF For(const QString& printerName);
bool Store(const QString& printerName, QPointF offsetMm);

} // namespace PrinterOffsets
