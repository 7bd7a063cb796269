#pragma once

#include <QLineEdit>

// One part (year, month or day) of a date in the record editor. It selects its whole text when
// it gets the focus, by a click too, so what the user types replaces the part (a new record's
// "00") instead of being added to it.
class DatePartEdit final : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool m_focusedByPress = false;
};
