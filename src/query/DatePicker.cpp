/*
 * Adjusts typing in a date edit. m_movedOn records that the last digit completed a section, so an
 * immediately following separator is swallowed. Other separators are re-sent as a dash. A digit
 * typed over fully selected text first jumps to the first section.
 */
#include "query/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.front().isDigit();
    const bool separator = typed.size() == 1 && QStringLiteral("-/.").contains(typed.front());
    // std::exchange clears the flag on every key, so only the key right after the move can be
    // swallowed.
    if (std::exchange(m_movedOn, false) && separator)
        return;
    if (separator && typed != "-") {
        // Any of the usual separators moves on as the picker's own one does.
        QKeyEvent dash(QEvent::KeyPress, Qt::Key_Minus, event->modifiers(), "-");
        QDateEdit::keyPressEvent(&dash);
        return;
    }
    const QLineEdit* edit = lineEdit();
    if (digit && edit->hasSelectedText() && edit->selectedText() == edit->text())
        setSelectedSection(sectionAt(0));
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    // The flag is set only when a digit changed the current section.
    m_movedOn = digit && currentSection() != before;
}
