#include "common/widgets/ProgressDlg.h"

#include "common/widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg(const QString& caption, int startDelayMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_startDelay(startDelayMs) {
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(330, 50);

    // Without a title bar the thin frame is what sets the popup off from the window beneath.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_staticText = new QLabel(caption, frame);
    m_staticText->setObjectName("m_staticText");
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName("m_progress");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(12);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 4, 14, 6);
    inner->setSpacing(4);
    inner->addWidget(m_staticText);
    inner->addWidget(m_progress);
}

int CProgressDlg::DoModal() {
    return exec();
}

void CProgressDlg::SetCaption(const QString& text) {
    m_staticText->setText(text);
}

void CProgressDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || m_startTimer.isActive() || m_workTimer.isActive())
        return;
    WindowPlacement::CentreUnlessOwnerShown(this);
    m_busy = 0;
    // A precise timer never fires early, so the window really gets its delay to paint.
    if (m_startDelay > 0)
        m_startTimer.start(m_startDelay, Qt::PreciseTimer, this);
    else
        m_workTimer.start(0, this);
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void CProgressDlg::timerEvent(QTimerEvent* event) {
    // A step that opens a nested event loop (a message box) must not see the next tick inside it.
    if (m_busy == 1)
        return;
    m_busy = 1;
    if (event->timerId() == m_startTimer.timerId()) {
        m_startTimer.stop();
        m_workTimer.start(0, this);
    } else if (event->timerId() == m_workTimer.timerId()) {
        if (!Tick())
            return; // ended: the busy flag stays set so a stray tick does no more work
    } else {
        QDialog::timerEvent(event);
    }
    m_busy = 0;
}

bool CProgressDlg::Tick() {
    int n = m_perTick;
    if (n + m_done > m_total)
        n = static_cast<int>(m_total - m_done);
    if (n < 1) {
        Finish(false);
        return false;
    }
    if (!DoStep(n)) {
        Finish(true);
        return false;
    }
    m_done += n;
    m_progress->setValue(static_cast<int>(m_done / m_total * 100));
    return true;
}

void CProgressDlg::Finish(bool failed) {
    m_workTimer.stop();
    m_failed = failed;
    m_finished = true;
    QDialog::done(QDialog::Rejected);
}
