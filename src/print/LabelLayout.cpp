#include "print/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace LabelLayout {

int PointsToPixels(int points, int dpi) {
    return int(std::lround(double(points) * dpi / 72.0));
}

} // namespace LabelLayout

LabelGrid LabelGrid::ForStoredValue(const QString& stored) {
    // Leading blanks, a sign and digits up to the first other character, as atol reads them.
    const long value = std::strtol(stored.toUtf8().constData(), nullptr, 10);
    return LabelGrid(int(std::clamp(value, 1L, 2L)));
}

// A row takes LabelsPerRow labels, one column width apart from the left edge; the next row starts
// one pitch lower.
LabelPlace LabelGrid::Place(int index) const {
    const int onPage = index % LabelsPerPage();
    return {index / LabelsPerPage(), QPoint(onPage % m_labelsPerRow * ColumnWidth(),
                                            onPage / m_labelsPerRow * LabelLayout::kRowPitch)};
}
