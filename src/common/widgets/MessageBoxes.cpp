#include "common/widgets/MessageBoxes.h"

#include "common/widgets/WindowPlacement.h"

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

} // namespace

MessageReply MessageBoxSink::Show(QWidget* owner, const Message& message) {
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

namespace MessageBoxes {

void Install() {
    static MessageBoxSink boxes;
    MessageService::InstallSink(&boxes);
}

} // namespace MessageBoxes
