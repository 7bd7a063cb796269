#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

// The start picture: a borderless window that shows the program's picture with the studio's
// contact lines, centred on the screen, for five seconds while the main window is being
// prepared. Enter ends it early, as a dialog's OK does; clicks and Esc do not.
class CStartDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDisplayMs = 5000;

    explicit CStartDlg(int displayMs = kDisplayMs, QWidget* parent = nullptr);

    void reject() override {}
    // Creates the window and loads the picture ahead of showing them.
    void Prepare();

  signals:
    // The picture is on the screen (after its first paint).
    void Shown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void AddContactLines();

    QPixmap m_picture;
    int m_displayMs;
    QTimer* m_timer; // timer 0
    bool m_painted = false;
};
