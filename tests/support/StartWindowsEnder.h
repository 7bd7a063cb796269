#pragma once

#include "app/StartDlg.h"
#include "users/LoginDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Ends the start picture and the login of a run as soon as they show, noting that they did; the
// answers die with the windows and the watch with the test, so a window that never shows leaves
// nothing behind for a later test.
class StartWindowsEnder : public QObject {
  public:
    StartWindowsEnder() { qApp->installEventFilter(this); }
    ~StartWindowsEnder() override { qApp->removeEventFilter(this); }
    StartWindowsEnder(const StartWindowsEnder&) = delete;
    StartWindowsEnder& operator=(const StartWindowsEnder&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* start = qobject_cast<CStartDlg*>(watched)) {
            shown.append("start");
            QTimer::singleShot(0, start, [start] { QTest::keyClick(start, Qt::Key_Return); });
        } else if (auto* login = qobject_cast<CLoginDlg*>(watched)) {
            shown.append("login");
            QTimer::singleShot(0, login,
                               [login] { login->findChild<QPushButton*>("m_buttonExit")->click(); });
        }
        return false;
    }

    QStringList shown;
};
