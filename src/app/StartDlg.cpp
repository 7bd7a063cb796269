#include "app/StartDlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

CStartDlg::CStartDlg(int displayMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(":/images/start.png"),
      m_displayMs(displayMs) {
    setObjectName("CStartDlg");
    setModal(true);
    setFixedSize(m_picture.size());
}

void CStartDlg::Prepare() {
    ensurePolished();
    winId();
}

void CStartDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    QTimer::singleShot(m_displayMs, this, [this] { done(QDialog::Rejected); });
}

void CStartDlg::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, m_picture);
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &CStartDlg::Shown);
    }
}
