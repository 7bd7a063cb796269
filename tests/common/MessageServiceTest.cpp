/*
 * Checks how MessageService hands each message to the installed sink. A MessageRecorder takes over
 * as the sink while it lives, answers questions from its scripted replies and then with OK, and
 * puts the previous sink back when it goes. With no sink at all, the service writes "caption:
 * text" as a Qt warning and declines every question.
 */
#include "common/core/MessageService.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(MessageService, RecorderAnswersScriptedRepliesThenOk) {
    MessageRecorder recorder;
    // Only the first question gets Cancel; once the list is used up the recorder answers OK, so
    // the second Confirm returns true.
    recorder.replies = {MessageReply::Cancel};
    EXPECT_FALSE(MessageService::Confirm(nullptr, "是否真想退出？", "消息"));
    EXPECT_TRUE(MessageService::Confirm(nullptr, "是否真想退出？", "消息"));
    MessageService::Inform(nullptr, "未选定记录！", "lumestra");
    // Inform is recorded as well, so there are three messages: Confirm asks with OkCancel, Inform
    // with Ok alone.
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

// Filled by KeepWarning so the sinkless test can compare the exact warning lines.
QStringList warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        warnings.append(text);
}

// The command-line tool has no windows: its messages go to the error output.
TEST(MessageService, WithoutASinkWritesTheMessageAndDeclinesAQuestion) {
    // Both the sink and the Qt message handler are put back before the expectations run, so the
    // tests that follow see the same setup as before.
    MessageSink* const previousSink = MessageService::InstallSink(nullptr);
    const QtMessageHandler previousHandler = qInstallMessageHandler(KeepWarning);
    MessageService::Inform(nullptr, "没有找到数据库!", "lumestra-db");
    const bool confirmed = MessageService::Confirm(nullptr, "是否真想退出？", "消息");
    qInstallMessageHandler(previousHandler);
    MessageService::InstallSink(previousSink);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(warnings, (QStringList{"lumestra-db: 没有找到数据库!", "消息: 是否真想退出？"}));
}

} // namespace
