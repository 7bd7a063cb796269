#include "app/StartDlg.h"

#include "common/core/StudioIdentity.h"
#include "common/widgets/WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

// The coloured band at the foot of the picture that carries the contact lines.
constexpr QRect kContactBand(0, 200, 400, 65);

} // namespace

CStartDlg::CStartDlg(int displayMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(":/images/start.png"),
      m_displayMs(displayMs), m_timer(new QTimer(this)) {
    setObjectName("CStartDlg");
    setModal(true);
    setFixedSize(m_picture.size());
    m_timer->setObjectName("m_timer");
    m_timer->setSingleShot(true);
    // A coarse timer may end a five-second picture a quarter of a second early or late.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { done(QDialog::Rejected); });
    AddContactLines();
}

// Written over the picture rather than drawn into it, so they are the About box's lines.
void CStartDlg::AddContactLines() {
    auto* lines = new QLabel(StudioIdentity::Maker() + " 出品　电话：" + StudioIdentity::Phone() +
                                 "\n网址：" + StudioIdentity::Website(),
                             this);
    lines->setObjectName("m_contactLines");
    lines->setAlignment(Qt::AlignCenter);
    // White on the band whatever the look or the desktop's colours.
    lines->setStyleSheet("color: #ffffff; background: transparent; font-size: 13px;");
    lines->setGeometry(kContactBand);
}

void CStartDlg::Prepare() {
    ensurePolished();
    winId();
}

void CStartDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    WindowPlacement::CentreOnScreen(this);
    m_timer->start(m_displayMs);
}

// Enter is the picture's OK; Esc (cancel) is ignored through reject().
void CStartDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_timer->stop();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CStartDlg::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, m_picture);
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &CStartDlg::Shown);
    }
}
