#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline constexpr const char* kModalAnswerName = "WhenModal";

// Acts on the next modal window of type T once it is up (for example a dialog shown with exec()
// by the code under test). Polls the application's active modal window every few milliseconds.
// An answer that found no window by the end of its test goes with the test (EndModalAnswers), so
// that it never answers a later test's window.
template <typename T> void WhenModal(std::function<void(T*)> action, int pollMs = 10) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(kModalAnswerName);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (T* window = qobject_cast<T*>(QApplication::activeModalWidget()); window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(window);
        }
    });
    timer->start(pollMs);
}

// Takes away the answers still waiting for a window.
inline void EndModalAnswers() {
    for (QTimer* timer : qApp->findChildren<QTimer*>(kModalAnswerName, Qt::FindDirectChildrenOnly))
        delete timer;
}

// An exit of the application ends every event loop started after it too, until the application's
// own loop has run; a test that ends them lets one run so that the next test has its loops again.
inline void ForgetTheEnd() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
