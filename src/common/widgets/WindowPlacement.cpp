/*
 * Centres windows on their screen, falling back to the primary screen, but centres a dialog only
 * when its owner window is absent or hidden.
 */
#include "common/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // Integer halves: a 1920-wide screen and a 330-wide window give an x of 795 past the screen's
    // left edge.
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

void CentreUnlessOwnerShown(QWidget* dialog) {
    const QWidget* owner = dialog->parentWidget();
    if (!owner || !owner->window()->isVisible())
        CentreOnScreen(dialog);
}

} // namespace WindowPlacement
