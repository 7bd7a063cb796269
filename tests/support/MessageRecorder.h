#pragma once

#include "common/core/MessageService.h"

#include <QStringList>

#include <functional>

// Takes the place of the message boxes while it lives: records every message and answers
// with the scripted replies in order, then with OK.
class MessageRecorder final : public MessageSink {
  public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    MessageReply Show(QWidget* owner, const Message& message) override;

    QList<MessageReply> replies;
    QList<Message> messages;
    // Runs while a message is shown, after it was recorded (a test can take the focus away, as a
    // message box does).
    std::function<void()> whileShown;
    QStringList Texts() const;

  private:
    MessageSink* m_previous;
};
