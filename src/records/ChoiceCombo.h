#pragma once

#include <QComboBox>

// A drop-down list of the record editor. Its entry changes only by a deliberate choice: a wheel
// turn over it while it does not have the focus leaves it alone (choosing an entry writes the
// record), and the wheel does not give it the focus either.
class ChoiceCombo final : public QComboBox {
    Q_OBJECT
  public:
    explicit ChoiceCombo(QWidget* parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent* event) override;
};
