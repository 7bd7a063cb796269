#pragma once

#include <QColor>
#include <QPalette>

// The colours a look's style sheet is drawn in. A sheet colours only what its rules name; every
// other text and surface takes the desktop's palette, which may be a dark one. A look therefore
// sets the palette as well, from the same colours, so its text and backgrounds always go together.
struct LookColours {
    QColor window;
    QColor text;
    QColor base;
    QColor alternateBase;
    QColor button;
    QColor highlight;
    QColor disabledText;
    QColor toolTipBase;
};

inline QPalette LookPalette(const LookColours& c) {
    QPalette palette(c.button, c.window);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(QPalette::Active, role, c.text);
        palette.setColor(QPalette::Inactive, role, c.text);
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    }
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, c.disabledText);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, c.highlight.darker(120));
    return palette;
}
