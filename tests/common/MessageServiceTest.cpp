#include "common/MessageService.h"

#include <gtest/gtest.h>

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
