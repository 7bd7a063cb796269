/*
 * Shrinks a label's text until it fits a box measured on a given paint device. Fit lowers one
 * shared point size in half-point steps until all lines stack within the box's height or the
 * minimum is reached. It then keeps as many lines as fit. Each kept line goes to FitWidth, which
 * shrinks that line further for width and elides whatever is still too wide.
 */
#include "print/LabelTextFit.h"

#include <QFontMetricsF>

namespace {

constexpr double kStep = 0.5; // points

} // namespace

LabelTextFit::LabelTextFit(QFont font, double minPointSize, QPaintDevice* device)
    : m_font(std::move(font)), m_minPointSize(minPointSize), m_device(device) {}

QList<FittedLine> LabelTextFit::Fit(const QStringList& lines, QSizeF box) const {
    double size = m_font.pointSizeF();
    while (size > m_minPointSize && lines.size() * LineHeight(size) > box.height())
        size = std::max(m_minPointSize, size - kStep);
    // At the minimum size fewer lines may fit. With a 40-pixel box and 15-pixel lines, 2 of 4
    // lines are shown.
    const int shown = std::min(int(lines.size()), int(box.height() / LineHeight(size)));
    QList<FittedLine> fitted;
    for (int i = 0; i < shown; ++i) {
        // The "…" is added before the width is fitted, so it can itself be elided if the line is
        // too wide.
        const bool cut = i == shown - 1 && shown < lines.size();
        fitted.append(FitWidth(cut ? lines[i] + "…" : lines[i], size, box.width()));
    }
    return fitted;
}

QFont LabelTextFit::SizedFont(double pointSize) const {
    QFont font = m_font;
    font.setPointSizeF(pointSize);
    return font;
}

double LabelTextFit::LineHeight(double pointSize) const {
    return QFontMetricsF(SizedFont(pointSize), m_device).height();
}

double LabelTextFit::Width(const QString& text, double pointSize) const {
    return QFontMetricsF(SizedFont(pointSize), m_device).horizontalAdvance(text);
}

// Smaller lines keep the height of the shared size, so the block's height never grows.
FittedLine LabelTextFit::FitWidth(const QString& line, double pointSize, double width) const {
    const double height = LineHeight(pointSize);
    double size = pointSize;
    while (size > m_minPointSize && Width(line, size) > width)
        size = std::max(m_minPointSize, size - kStep);
    const QFont font = SizedFont(size);
    // Elision at the final size cuts whatever still overflows, and the font returned is the one
    // measured.
    return {QFontMetricsF(font, m_device).elidedText(line, Qt::ElideRight, width), font, height};
}
