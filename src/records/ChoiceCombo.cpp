/*
 * Takes focus only by Tab or click, and passes on any wheel turn that comes while it lacks focus.
 */
#include "records/ChoiceCombo.h"

#include <QWheelEvent>

ChoiceCombo::ChoiceCombo(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceCombo::wheelEvent(QWheelEvent* event) {
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}
