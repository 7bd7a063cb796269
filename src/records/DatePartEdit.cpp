#include "records/DatePartEdit.h"

#include <QFocusEvent>

#include <utility>

void DatePartEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click places the cursor after the focus came, so the press that brought it selects.
    if (event->reason() == Qt::MouseFocusReason)
        m_focusedByPress = true;
    else
        selectAll();
}

void DatePartEdit::focusOutEvent(QFocusEvent* event) {
    m_focusedByPress = false;
    QLineEdit::focusOutEvent(event);
}

void DatePartEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (std::exchange(m_focusedByPress, false))
        selectAll();
}
