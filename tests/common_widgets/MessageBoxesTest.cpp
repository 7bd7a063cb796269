#include "common/widgets/MessageBoxes.h"
#include "support/ModalHelper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// Sends the messages to real message boxes while it lives.
class MessageBoxesTest : public ::testing::Test {
  protected:
    MessageBoxesTest() : m_previous(MessageService::InstallSink(&m_boxes)) {}
    ~MessageBoxesTest() override { MessageService::InstallSink(m_previous); }

  private:
    MessageBoxSink m_boxes;
    MessageSink* m_previous;
};

struct BoxSeen {
    QRect geometry;
    int captionWidth = 0;
};

// Shows a real message box for `owner` and closes it with its OK button.
BoxSeen ShowBox(QWidget* owner, const QString& text, const QString& caption) {
    BoxSeen seen;
    WhenModal<QMessageBox>([&seen](QMessageBox* box) {
        seen.geometry = box->geometry();
        seen.captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->buttons().value(0)->click();
    });
    MessageService::Inform(owner, text, caption);
    return seen;
}

// During start-up the owner, the main window, exists but is not on the screen yet.
TEST_F(MessageBoxesTest, ABoxWhoseOwnerIsNotShownStandsCentredOnTheScreen) {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    const BoxSeen seen = ShowBox(&owner, "没有找到数据库!", "lumestra");
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((seen.geometry.center() - centre).manhattanLength(), 6)
        << seen.geometry.center().x() << "," << seen.geometry.center().y();
}

// A title bar shows its buttons besides the caption; a box as narrow as a short text cuts it.
TEST_F(MessageBoxesTest, ABoxIsWideEnoughForItsCaptionBesidesTheTitleButtons) {
    for (const QString caption : {"lumestra", "确认删除", "数据库操作失败提示消息"}) {
        const BoxSeen seen = ShowBox(nullptr, "好", caption);
        EXPECT_GE(seen.geometry.width(), seen.captionWidth + 150) << caption.toStdString();
    }
}

} // namespace
