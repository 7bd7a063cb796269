#pragma once

#include "users/LoginDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// A login dialog whose date and time button can start nothing.
class LoginWindow {
  public:
    LoginWindow()
        : dlg(DateTimeSettings(QList<DateTimeProgram>{{"lumestra-no-such-settings-program", {}}})) {}

    template <typename T> T* Child(const char* name) {
        T* child = dlg.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* User() { return Child<QLineEdit>("m_editUser"); }
    QLineEdit* Password() { return Child<QLineEdit>("m_editPassword"); }
    QPushButton* LoginButton() { return Child<QPushButton>("m_buttonLogin"); }
    QLabel* Date() { return Child<QLabel>("m_staticDate"); }

    // Runs the dialog modally; `act` drives it while it runs. A dialog still open after `act` is
    // closed with reject(), so a failed attempt ends with Rejected.
    int Run(const std::function<void()>& act) {
        QTimer::singleShot(0, &dlg, [&] {
            act();
            if (dlg.isVisible())
                dlg.reject();
        });
        return dlg.exec();
    }

    // Waits until the first paint has handed the focus on.
    bool WaitForFirstPaint() {
        return QTest::qWaitFor([&] { return dlg.focusWidget() == User(); }, 2000);
    }

    CLoginDlg dlg;
};
