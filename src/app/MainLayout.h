#pragma once

#include <QRect>
#include <QSize>

// Where the main window's controls go for a given client area: the banner centred at the top,
// the record list below it and the tab area with its panels at the bottom.
struct MainLayout {
    QRect tab;
    QRect list;
    QRect panels;
    QRect banner;
};

MainLayout ComputeMainLayout(QSize client, QSize banner, int margin = 10, int tabAreaHeight = 150);

// The smallest client area at which the whole panel shows in the tab area, the list keeps
// `listHeight` pixels and the banner is not cut.
QSize MinimumClientSize(QSize panel, QSize banner, int listHeight, int margin = 10, int tabAreaHeight = 150);
