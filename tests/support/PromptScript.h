#pragma once

#include "support/Typing.h"
#include "users/NamePasswordDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <optional>

// One answer to a name and password prompt: the texts typed into its fields and the execute
// button pressed, or Cancel. A field that repeats the second gets `repeat`, or the second again.
struct PromptAnswer {
    PromptAnswer(QString first, QString second = {}, bool ok = true)
        : first(std::move(first)), second(std::move(second)), ok(ok) {}
    QString first;
    QString second;
    std::optional<QString> repeat;
    bool ok;
};
inline PromptAnswer WithRepeat(QString first, QString second, QString repeat) {
    PromptAnswer answer(std::move(first), std::move(second));
    answer.repeat = std::move(repeat);
    return answer;
}
inline PromptAnswer Cancelled() {
    return {{}, {}, false};
}

// What a prompt showed when it was answered.
struct PromptSeen {
    QString caption;
    QString label1;
    QString okText;
    QString shownFirst; // the first field's text when the prompt came up
    bool secondShown;
    bool firstMasked;
    QString repeatLabel; // empty when no field repeats the second
};

// Answers every name and password prompt that comes up while it lives, in order; a prompt beyond
// the script is cancelled. A refused execute leaves the prompt up, and the next answer goes to it.
class PromptScript {
  public:
    PromptScript(std::initializer_list<PromptAnswer> answers = {}) : m_answers(answers) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }

    QList<PromptSeen> seen;

  private:
    void Poll() {
        auto* prompt = qobject_cast<CNamePasswordDlg*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible())
            return;
        auto* first = prompt->findChild<QLineEdit*>("m_editFirst");
        auto* second = prompt->findChild<QLineEdit*>("m_editSecond");
        auto* repeat = prompt->findChild<QLineEdit*>("m_editRepeat");
        const bool repeated = repeat && repeat->isVisible();
        seen.append({prompt->windowTitle(), prompt->findChild<QLabel*>("m_labelFirst")->text(),
                     prompt->findChild<QPushButton*>("m_buttonOk")->text(), first->text(),
                     second->isVisible(), first->echoMode() == QLineEdit::Password,
                     repeated ? prompt->findChild<QLabel*>("m_labelRepeat")->text() : QString()});
        const PromptAnswer answer = m_answers.isEmpty() ? Cancelled() : m_answers.takeFirst();
        if (!answer.ok) {
            QTest::mouseClick(prompt->findChild<QPushButton*>("m_buttonCancel"), Qt::LeftButton);
            return;
        }
        first->clear();
        Type(first, answer.first);
        second->clear();
        Type(second, answer.second);
        if (repeated) {
            repeat->clear();
            Type(repeat, answer.repeat.value_or(answer.second));
        }
        QTest::mouseClick(prompt->findChild<QPushButton*>("m_buttonOk"), Qt::LeftButton);
    }

    QList<PromptAnswer> m_answers;
    QTimer m_timer;
};
