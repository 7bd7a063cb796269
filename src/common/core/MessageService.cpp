/*
 * Routes each message to the one installed sink, a process-wide pointer that InstallSink swaps.
 * With no sink installed, Show writes the caption and text as a warning and answers as if the
 * question were declined.
 */
#include "common/core/MessageService.h"

#include <QDebug>

#include <utility>

namespace {

MessageSink*& CurrentSink() {
    static MessageSink* sink = nullptr;
    return sink;
}

} // namespace

namespace MessageService {

MessageSink* InstallSink(MessageSink* sink) {
    return std::exchange(CurrentSink(), sink);
}

MessageReply Show(QWidget* owner, const Message& message) {
    if (MessageSink* sink = CurrentSink())
        return sink->Show(owner, message);
    qWarning().noquote() << message.caption + ": " + message.text;
    return message.buttons == MessageButtons::OkCancel ? MessageReply::Cancel : MessageReply::Ok;
}

void Inform(QWidget* owner, const QString& text, const QString& caption) {
    Show(owner, {text, caption, MessageButtons::Ok, MessageIcon::None});
}

bool Confirm(QWidget* owner, const QString& text, const QString& caption) {
    return Show(owner, {text, caption, MessageButtons::OkCancel, MessageIcon::None}) == MessageReply::Ok;
}

QString WithReason(const QString& text, const QString& reason) {
    // Example: text "A" with reason "disk full" gives A, then a CRLF line break, then the label
    // and the reason; an empty reason leaves "A" untouched.
    return reason.isEmpty() ? text : text + "\r\n错误信息:" + reason;
}

} // namespace MessageService
