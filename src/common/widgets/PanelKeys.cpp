/*
 * Filters key presses on one panel. Return, Enter and Esc are swallowed there, and every other
 * event passes on.
 */
#include "common/widgets/PanelKeys.h"

#include <QKeyEvent>
#include <QWidget>

// The panel parents the filter, so the filter goes when the panel does.
PanelKeys::PanelKeys(QWidget* panel) : QObject(panel) {
    panel->installEventFilter(this);
}

bool PanelKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}
