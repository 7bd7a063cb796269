#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window of type T once it is up (for example a dialog shown with exec()
// by the code under test). Polls the application's active modal window every few milliseconds.
template <typename T> void WhenModal(std::function<void(T*)> action, int pollMs = 10) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (T* window = qobject_cast<T*>(QApplication::activeModalWidget()); window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(window);
        }
    });
    timer->start(pollMs);
}

// An exit of the application ends every event loop started after it too, until the application's
// own loop has run; a test that ends them lets one run so that the next test has its loops again.
inline void ForgetTheEnd() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
