#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

// A small borderless modal popup with a caption line and a 0..100 progress bar that does a
// long batch in timer ticks, so the windows keep painting while it runs. Each tick hands at most
// m_perTick items to DoStep; the dialog ends itself on the first tick that finds nothing left,
// or at once when a step fails. Enter, Esc and the close command cannot end it.
class CProgressDlg : public QDialog {
    Q_OBJECT

  public:
    // startDelayMs > 0 lets the window paint before the first item is handled.
    CProgressDlg(const QString& caption, int startDelayMs, QWidget* parent = nullptr);

    // Shows the dialog and returns when the batch is finished.
    int DoModal();
    void SetCaption(const QString& text);
    // True when the batch did not reach its end: a step failed, or the dialog's event loop was
    // ended from outside (the program being ended) before the last item was handled.
    bool Failed() const { return m_failed || !m_finished; }

    void accept() override {}
    void reject() override {}

  protected:
    // Handles the next n items (n >= 1); false stops the batch.
    virtual bool DoStep(int n) = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    double m_total = 0;
    double m_done = 0;
    int m_perTick = 1;
    int m_busy = 0;
    QLabel* m_staticText;
    QProgressBar* m_progress;

  private:
    // One work tick; false when it ended the dialog.
    bool Tick();
    void Finish(bool failed);

    int m_startDelay;
    bool m_failed = false;
    bool m_finished = false;
    QBasicTimer m_startTimer;
    QBasicTimer m_workTimer;
};
