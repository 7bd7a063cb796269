#pragma once

#include <QDateEdit>

// A date picker into which a whole date can be typed over its selected text ("2000-01-01",
// "2000-1-1", "2000/1/1", "20001231"): the first digit starts at the year, and a separator typed
// right after a part filled up and moved on is taken as that move, not as a second one. The plain
// picker rejects a lone first digit as no year and keeps the year it had.
class DatePicker final : public QDateEdit {
    Q_OBJECT
  public:
    using QDateEdit::QDateEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The last digit filled its part and moved on to the next.
    bool m_movedOn = false;
};
