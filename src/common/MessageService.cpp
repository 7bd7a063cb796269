#include "common/MessageService.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

class MessageBoxSink final : public MessageSink {
  public:
    MessageReply Show(QWidget* owner, const Message& message) override {
        QMessageBox box(message.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                        message.caption, QString(message.text).replace("\r\n", "\n"), QMessageBox::NoButton,
                        owner);
        box.addButton("确定", QMessageBox::AcceptRole);
        if (message.buttons == MessageButtons::OkCancel)
            box.setEscapeButton(box.addButton("取消", QMessageBox::RejectRole));
        box.exec();
        return box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole ? MessageReply::Ok
                                                                              : MessageReply::Cancel;
    }
};

MessageSink*& CurrentSink() {
    static MessageBoxSink boxes;
    static MessageSink* sink = &boxes;
    return sink;
}

} // namespace

namespace MessageService {

MessageReply Show(QWidget* owner, const Message& message) {
    return CurrentSink()->Show(owner, message);
}

void Inform(QWidget* owner, const QString& text, const QString& caption) {
    Show(owner, {text, caption, MessageButtons::Ok, MessageIcon::None});
}

bool Confirm(QWidget* owner, const QString& text, const QString& caption) {
    return Show(owner, {text, caption, MessageButtons::OkCancel, MessageIcon::None}) == MessageReply::Ok;
}

} // namespace MessageService

MessageRecorder::MessageRecorder() : m_previous(CurrentSink()) {
    CurrentSink() = this;
}

MessageRecorder::~MessageRecorder() {
    CurrentSink() = m_previous;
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
