/*
 * Converts design units to pixels by scaling with a font's average character width and line
 * height.
 */
#include "common/widgets/DialogUnits.h"

#include <QFontMetrics>

DialogUnits DialogUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth() / 4.0, metrics.height() / 8.0};
}

QRect DialogUnits::ToPixels(QRect units) const {
    return QRect(int(units.x() * x), int(units.y() * y), int(units.width() * x), int(units.height() * y));
}
