#include "app/MainLayout.h"

#include <algorithm>

namespace {

QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

MainLayout ComputeMainLayout(QSize client, QSize banner, int margin, int tabAreaHeight) {
    const int w = client.width();
    const int h = client.height();
    MainLayout layout;
    layout.tab = FromEdges(margin, h - margin - tabAreaHeight, w - margin, h - margin);
    layout.list = FromEdges(margin, 80, w - margin, layout.tab.top() - margin);
    const int panelTop = layout.list.bottom() + 1 + margin + 25;
    layout.panels = FromEdges(layout.tab.left() + 2, panelTop, w - 12, panelTop + tabAreaHeight - 28);
    const int bannerLeft = (w - banner.width()) / 2;
    layout.banner = FromEdges(bannerLeft, 0, bannerLeft + banner.width(), banner.height());
    return layout;
}

// The inverse of the layout above: the panels span the width less 12 pixels on each side, the
// list starts 80 pixels down and the tab area with its margins takes the bottom.
QSize MinimumClientSize(QSize panel, QSize banner, int listHeight, int margin, int tabAreaHeight) {
    const int width = std::max(panel.width() + 2 * 12, banner.width());
    const int height = 80 + listHeight + margin + tabAreaHeight + margin;
    return {width, height};
}
