/*
 * Installs itself as the message sink for its lifetime and restores the previous sink afterwards;
 * each shown message is recorded, the hook runs, then a scripted reply or Ok answers.
 */
#include "support/MessageRecorder.h"

MessageRecorder::MessageRecorder() : m_previous(MessageService::InstallSink(this)) {}

MessageRecorder::~MessageRecorder() {
    MessageService::InstallSink(m_previous);
}

MessageReply MessageRecorder::Show(QWidget*, const Message& message) {
    messages.append(message);
    if (whileShown)
        whileShown();
    return replies.isEmpty() ? MessageReply::Ok : replies.takeFirst();
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const Message& m : messages)
        texts.append(m.text);
    return texts;
}
