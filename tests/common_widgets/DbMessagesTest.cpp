// The connection layer's errors as the user sees them: each failure of a real database gives its
// message box, with its text, at once and once.

#include "common/widgets/DbMessages.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The box each failure must give: the program name as caption, OK alone and the exclamation icon.
Message Shown(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

class DbMessagesTest : public ::testing::Test {
  protected:
    // Members are built before SetUp runs, so the recorder is already the sink when the
    // connection's errors are hooked to the message layer.
    void SetUp() override { DbMessages::ShowErrorsOf(access); }

    TestDatabase db;
    MessageRecorder messages;
    CAccessDb access;
};

TEST_F(DbMessagesTest, EachFailureShowsItsMessage) {
    struct Case {
        const char* name;
        std::function<int(CAccessDb&, const TestDatabase&)> act;
        QString text;
    };
    const Case cases[] = {
        {"missing file",
         [](CAccessDb& a, const TestDatabase& d) {
             return a.Open(d.ProgramDir() + "/no.mdb", DatabasePassword());
         },
         "没有找到数据库!"},
        {"wrong password", [](CAccessDb& a, const TestDatabase& d) { return a.Open(d.DbPath(), "wrong"); },
         "打开数据库失败!\r\n错误信息:file is encrypted or is not a database"},
        {"missing mirror",
         [](CAccessDb& a, const TestDatabase& d) {
             a.SetMirrorPath(d.MirrorPath());
             return a.Open(d.DbPath(), DatabasePassword());
         },
         "没有找到数据库!"},
        {"faulty statement",
         [](CAccessDb& a, const TestDatabase& d) {
             a.Open(d.DbPath(), DatabasePassword());
             return a.OpenRecordset("SELECT * FROM 不存在");
         },
         "数据库操作失败!\r\n错误信息:no such table: 不存在"},
        {"write while closed",
         [](CAccessDb& a, const TestDatabase&) { return a.Execute("DELETE FROM 列表"); },
         "数据库操作失败!\r\n错误信息:The connection is closed."},
    };
    for (const Case& c : cases) {
        // Each case starts from a closed connection with no mirror and an empty record, so it sees
        // only its own message.
        access.Close();
        access.SetMirrorPath({});
        messages.messages.clear();
        // Every failing call returns 0 and must show exactly one box with its text.
        EXPECT_EQ(c.act(access, db), 0) << c.name;
        EXPECT_EQ(messages.messages, QList<Message>{Shown(c.text)}) << c.name;
    }
}

// The write is done; the message says the mirror copy failed and the data are whole.
TEST_F(DbMessagesTest, AWriteTheMirrorRefusesShowsTheMirrorMessageOnce) {
    // The trigger is added only to the mirror copy, so inserts into the main database succeed
    // while those into the mirror are refused.
    db.CopyToMirror();
    db.Exec(db.MirrorPath(),
            "CREATE TRIGGER refuse BEFORE INSERT ON 列表 BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
    // Both inserts return 1 because the main write went through, yet only one message is expected
    // for the two refused mirror writes.
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"乙"}), 1);
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"丙"}), 1);
    EXPECT_EQ(messages.messages,
              QList<Message>{Shown("同步数据库操作失败!\r\n错误信息:disk is full\r\n"
                                   "数据库中的数据完好，同步数据库将在下次启动时重新复制。")});
}

// What the layer keeps is cleared by the next operation that succeeds.
TEST_F(DbMessagesTest, TheLastErrorLastsUntilTheNextSuccess) {
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    // The misspelt statement fails, and LastError keeps an Operation error until the next
    // successful call clears it.
    EXPECT_EQ(access.Execute("DELET 列表"), 0);
    EXPECT_EQ(access.LastError().kind, DbError::Kind::Operation);
    EXPECT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {"1"}), 1);
    EXPECT_FALSE(access.LastError());
    EXPECT_EQ(access.Open(db.ProgramDir() + "/no.mdb", DatabasePassword()), 0);
    EXPECT_EQ(access.LastError(), (DbError{DbError::Kind::FileMissing, {}}));
    EXPECT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    EXPECT_FALSE(access.LastError());
    // The bad statement and the missing file gave one box each; the successful calls showed none.
    EXPECT_EQ(messages.messages.size(), 2);
}

} // namespace
