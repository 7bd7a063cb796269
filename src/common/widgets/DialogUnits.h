#pragma once

#include <QRect>

class QFont;

// The units the windows' designs are drawn in: across a quarter of the font's average character
// width, down an eighth of its height. Pixels are the units' products cut to whole numbers.
struct DialogUnits {
    double x = 0;
    double y = 0;

    static DialogUnits Of(const QFont& font);
    QRect ToPixels(QRect units) const;
};
