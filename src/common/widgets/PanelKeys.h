#pragma once

#include <QObject>

class QWidget;

// Keeps Enter and Esc inside a child panel of a dialog. They reach the panel when its focused
// control has no use for them, and the dialog would then press its default button or close;
// in a panel they do nothing.
class PanelKeys : public QObject {
    Q_OBJECT
  public:
    explicit PanelKeys(QWidget* panel);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
