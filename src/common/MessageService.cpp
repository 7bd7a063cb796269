#include "common/MessageService.h"

#include "common/WindowPlacement.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Room a title bar takes besides its caption: the window icon and buttons and the margins.
constexpr int kTitleBarExtra = 150;

// A message box that is wide enough for its whole caption (it sizes itself by its text alone)
// and stands centred on the screen while its owner is not on it.
class CaptionedMessageBox final : public QMessageBox {
  public:
    CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, NoButton, owner) {
        // Title bars usually show their caption in a larger, bold font.
        QFont titleFont = font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
        const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtra;
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        WindowPlacement::CentreUnlessOwnerShown(this);
    }
};

class MessageBoxSink final : public MessageSink {
  public:
    MessageReply Show(QWidget* owner, const Message& message) override {
        CaptionedMessageBox box(message.icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                                         : QMessageBox::NoIcon,
                                message.caption, QString(message.text).replace("\r\n", "\n"), owner);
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
