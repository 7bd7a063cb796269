#pragma once

#include <QRect>
#include <QSize>

// The main window's fixed measures in pixels: the banner's height, where the list starts; the
// margin around the list and the tab area; the tab area's height; the height of the tab captions
// above the panels; and how far the panels stand in from each side of the window.
namespace MainMeasures {
constexpr int kBannerHeight = 80;
constexpr int kMargin = 10;
constexpr int kTabAreaHeight = 150;
constexpr int kTabBarHeight = 25;
constexpr int kPanelInset = 12;
// The search box's widest and narrowest width.
constexpr int kSearchWidth = 280;
constexpr int kSearchMinWidth = 160;
} // namespace MainMeasures

// Where the main window's controls go for a given client area: the banner centred at the top,
// the record list below it and the tab area with its panels at the bottom.
struct MainLayout {
    QRect tab;
    QRect list;
    QRect panels;
    QRect banner;
};

MainLayout ComputeMainLayout(QSize client, QSize banner, int margin = MainMeasures::kMargin,
                             int tabAreaHeight = MainMeasures::kTabAreaHeight);

// The smallest client area at which the list keeps `listHeight` pixels, the tab area its height
// and the banner is not cut. The panels scroll in what room the tab area gives them.
QSize MinimumClientSize(QSize banner, int listHeight, int margin = MainMeasures::kMargin,
                        int tabAreaHeight = MainMeasures::kTabAreaHeight);

// The search box in the banner row, at the right: as wide as the room beside the banner allows
// within its two widths (over the banner's end when the window is narrower than that), a margin
// in from the top and the right, as high as the banner row less its margins.
QRect SearchBoxPlace(QSize client, QRect banner, int margin = MainMeasures::kMargin);
