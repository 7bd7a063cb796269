#include "app/MainLayout.h"

#include <gtest/gtest.h>

TEST(MainLayout, PlacesTheControlsByTheClientSize) {
    struct Case {
        QSize client;
        QRect tab, list, panels, banner;
    };
    const auto edges = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    const Case cases[] = {
        {{1000, 700},
         edges(10, 540, 990, 690),
         edges(10, 80, 990, 530),
         edges(12, 565, 988, 687),
         edges(163, 0, 837, 80)},
        {{675, 400},
         edges(10, 240, 665, 390),
         edges(10, 80, 665, 230),
         edges(12, 265, 663, 387),
         edges(0, 0, 674, 80)},
        // Narrower than the banner: it keeps its size, centred (the halving truncates towards zero).
        {{500, 300},
         edges(10, 140, 490, 290),
         edges(10, 80, 490, 130),
         edges(12, 165, 488, 287),
         edges(-87, 0, 587, 80)},
    };
    for (const Case& c : cases) {
        const MainLayout layout = ComputeMainLayout(c.client, QSize(674, 80));
        EXPECT_EQ(layout.tab, c.tab) << c.client.width();
        EXPECT_EQ(layout.list, c.list) << c.client.width();
        EXPECT_EQ(layout.panels, c.panels) << c.client.width();
        EXPECT_EQ(layout.banner, c.banner) << c.client.width();
    }
}

// The inverse of the layout: at that size the list has the height asked for and the banner is
// whole; the panels scroll, so they ask for no room of their own.
TEST(MainLayout, MinimumClientSizeKeepsTheListItsRowsAndTheBannerWhole) {
    const QSize banner(674, 80);
    const QSize minimum = MinimumClientSize(banner, 90);
    const MainLayout layout = ComputeMainLayout(minimum, banner);
    EXPECT_EQ(layout.list.height(), 90);
    EXPECT_EQ(layout.tab.height(), MainMeasures::kTabAreaHeight);
    EXPECT_EQ(minimum.width(), 674) << "the banner is not cut";
}

TEST(MainLayout, SearchBoxTakesTheRoomBesideTheBanner) {
    struct Case {
        int width;
        QRect box;
    };
    const auto edges = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    const Case cases[] = {
        {1400, edges(1110, 10, 1390, 70)}, // wide: its full width at the right
        {1080, edges(887, 10, 1070, 70)},  // the room between the banner and the edge
        {800, edges(630, 10, 790, 70)},    // too little room: its narrowest, over the banner's end
    };
    for (const Case& c : cases) {
        const MainLayout layout = ComputeMainLayout(QSize(c.width, 700), QSize(674, 80));
        EXPECT_EQ(SearchBoxPlace(QSize(c.width, 700), layout.banner), c.box) << c.width;
    }
}
