#include "common/MessageService.h"
#include "support/ModalHelper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

TEST(MessageService, RecorderAnswersScriptedRepliesThenOk) {
    MessageRecorder recorder;
    recorder.replies = {MessageReply::Cancel};
    EXPECT_FALSE(MessageService::Confirm(nullptr, "是否真想退出？", "消息"));
    EXPECT_TRUE(MessageService::Confirm(nullptr, "是否真想退出？", "消息"));
    MessageService::Inform(nullptr, "未选定记录！", "lumestra");
    ASSERT_EQ(recorder.messages.size(), 3);
    EXPECT_EQ(recorder.messages[0],
              (Message{"是否真想退出？", "消息", MessageButtons::OkCancel, MessageIcon::None}));
    EXPECT_EQ(recorder.messages[2],
              (Message{"未选定记录！", "lumestra", MessageButtons::Ok, MessageIcon::None}));
}

TEST(MessageService, NestedRecorderRestoresThePreviousOne) {
    MessageRecorder outer;
    {
        MessageRecorder inner;
        MessageService::Inform(nullptr, "inner", "");
        EXPECT_EQ(inner.Texts(), QStringList{"inner"});
    }
    MessageService::Inform(nullptr, "outer", "");
    EXPECT_EQ(outer.Texts(), QStringList{"outer"});
}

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
TEST(MessageService, ABoxWhoseOwnerIsNotShownStandsCentredOnTheScreen) {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    const BoxSeen seen = ShowBox(&owner, "没有找到数据库!", "lumestra");
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((seen.geometry.center() - centre).manhattanLength(), 6)
        << seen.geometry.center().x() << "," << seen.geometry.center().y();
}

// A title bar shows its buttons besides the caption; a box as narrow as a short text cuts it.
TEST(MessageService, ABoxIsWideEnoughForItsCaptionBesidesTheTitleButtons) {
    for (const QString caption : {"lumestra", "确认删除", "数据库操作失败提示消息"}) {
        const BoxSeen seen = ShowBox(nullptr, "好", caption);
        EXPECT_GE(seen.geometry.width(), seen.captionWidth + 150) << caption.toStdString();
    }
}
