#pragma once

#include <QString>

class QWidget;

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Exclamation };
enum class MessageReply { Ok, Cancel };

struct Message {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const Message&) const = default;
};

// Where messages go: message boxes in the program (MessageBoxes), a recorder in tests.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual MessageReply Show(QWidget* owner, const Message& message) = 0;
};

namespace MessageService {

// Makes `sink` (or none) take every message from now on; returns the one it replaces. Without
// a sink, as in a program without windows, a message goes to the error output and a question
// counts as declined.
MessageSink* InstallSink(MessageSink* sink);

MessageReply Show(QWidget* owner, const Message& message);

// A plain message with an OK button and no icon.
void Inform(QWidget* owner, const QString& text, const QString& caption);
// A question with OK and Cancel; true when OK was chosen.
bool Confirm(QWidget* owner, const QString& text, const QString& caption);

// `text` with the reason of the failure it reports on a line of its own; `text` alone without one.
QString WithReason(const QString& text, const QString& reason);

} // namespace MessageService

// While it lives nobody is there to answer (the program ends by a signal): a message goes to the
// error output and a question counts as declined, so no box waits.
class QuietMessages final {
  public:
    QuietMessages() : m_previous(MessageService::InstallSink(nullptr)) {}
    ~QuietMessages() { MessageService::InstallSink(m_previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

  private:
    MessageSink* m_previous;
};
