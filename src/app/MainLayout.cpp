/*
 * Places the main window's parts from the client size: the tab area takes the bottom inside the
 * margins, the list fills from the banner strip down to one margin above it, the panels sit inside
 * the tab area under its tab bar, and the banner is centred at the top.
 */
#include "app/MainLayout.h"

#include <algorithm>

namespace {

// Right and bottom are exclusive edges, so the QRect's own right() and bottom() come out one less.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

MainLayout ComputeMainLayout(QSize client, QSize banner, int margin, int tabAreaHeight) {
    const int w = client.width();
    const int h = client.height();
    MainLayout layout;
    layout.tab = FromEdges(margin, h - margin - tabAreaHeight, w - margin, h - margin);
    layout.list = FromEdges(margin, MainMeasures::kBannerHeight, w - margin, layout.tab.top() - margin);
    // The +1 turns the list's inclusive bottom back into its exclusive edge, which is one margin
    // above the tab area's top.
    const int panelTop = layout.list.bottom() + 1 + margin + MainMeasures::kTabBarHeight;
    layout.panels = FromEdges(layout.tab.left() + 2, panelTop, w - MainMeasures::kPanelInset,
                              panelTop + tabAreaHeight - 28);
    const int bannerLeft = (w - banner.width()) / 2;
    layout.banner = FromEdges(bannerLeft, 0, bannerLeft + banner.width(), banner.height());
    return layout;
}

// The inverse of the layout above: the list starts below the banner and the tab area with its
// margins takes the bottom.
QSize MinimumClientSize(QSize banner, int listHeight, int margin, int tabAreaHeight) {
    const int height = MainMeasures::kBannerHeight + listHeight + margin + tabAreaHeight + margin;
    return {banner.width(), height};
}

QRect SearchBoxPlace(QSize client, QRect banner, int margin) {
    const int right = client.width() - margin;
    const int room = right - (banner.right() + 1) - margin;
    // When the room is below kSearchMinWidth, the box keeps that width and reaches over the
    // banner; std::clamp needs kSearchMinWidth to be no larger than kSearchWidth.
    const int width = std::clamp(room, MainMeasures::kSearchMinWidth, MainMeasures::kSearchWidth);
    return FromEdges(right - width, margin, right, MainMeasures::kBannerHeight - margin);
}
