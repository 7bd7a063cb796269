// The record editor on a server that goes away in the middle of the work.
#include "RecordPanelFixture.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "records/UnsavedChange.h"
#include "support/EngineDatabase.h"
#include "support/KeptChange.h"
#include "support/MessageRecorder.h"
#include "support/PgTestServer.h"
#include "support/Typing.h"

#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// A desk's editor with the first record of the list on show and "允许修改" ticked.
struct Editor {
    WindowDb access;
    QDialog window;
    CRecordList* list = nullptr;
    CRecordPanel* panel = nullptr;

    void Open(const DataSource& source) {
        ASSERT_EQ(access.Open(source), 1);
        ShowEditorUnderList(access, window, list, panel);
        QTest::mouseClick(panel->findChild<QCheckBox*>("m_checkAllowEdit"), Qt::LeftButton);
        list->SelectOnly(0);
        panel->ShowSelectedRecord();
    }
    QLineEdit* Groom() const { return panel->findChild<QLineEdit*>("m_editGroomName"); }
    // Types `text` over the groom's name; the field keeps the focus.
    void TypeGroom(const QString& text) const {
        QLineEdit* groom = Groom();
        groom->setFocus();
        groom->selectAll();
        QTest::keyClick(groom, Qt::Key_Delete);
        Type(groom, text);
    }
};

// A record on a server of the test's own, which it stops and starts.
class ServerGone : public ::testing::Test {
  protected:
    void SetUp() override {
        server = PgPrivateServer::Start();
        if (!server)
            GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
        db = std::make_unique<EngineDatabase>(Engine::Server, server.get());
        id = db->AddRecord({"新郎姓名", "新娘姓名"}, {"甲", "丙"});
    }
    QStringList Field(const char* column) const { return db->Column("SELECT * FROM 列表", column); }

    std::unique_ptr<PgPrivateServer> server;
    std::unique_ptr<EngineDatabase> db;
    QString id;
    MessageRecorder messages;
};

// The save fails with one message and writes nothing; the change stays in the editor, marked
// unsaved, and reaches the server with the next save once the server is back.
TEST_F(ServerGone, AFailedSaveKeepsTheChangeInTheEditor) {
    Editor editor;
    editor.Open(db->Source());
    ASSERT_TRUE(server->StopServer());
    editor.TypeGroom("乙");
    editor.list->setFocus();
    const QString failed = "数据库操作失败!\r\n错误信息:";
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(failed));
    EXPECT_GT(messages.messages[0].text.size(), failed.size()); // the engine's text
    EXPECT_EQ(editor.Groom()->text(), "乙");
    EXPECT_EQ(editor.panel->Dirty(), 1);

    ASSERT_TRUE(server->StartServer());
    EXPECT_EQ(Field("新郎姓名"), QStringList{"甲"});
    editor.panel->SaveRecord();
    EXPECT_EQ(Field("新郎姓名"), QStringList{"乙"});
    EXPECT_EQ(editor.panel->Dirty(), 0);
    EXPECT_EQ(messages.messages.size(), 1);
}

// The server restarted while the record was shown: the save is a statement of its own, so it
// connects again and stores the change, without a message.
TEST_F(ServerGone, ASaveAfterARestartReachesTheServer) {
    Editor editor;
    editor.Open(db->Source());
    ASSERT_TRUE(server->StopServer());
    ASSERT_TRUE(server->StartServer());
    editor.TypeGroom("乙");
    editor.list->setFocus();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(editor.panel->Dirty(), 0);
    EXPECT_EQ(Field("新郎姓名"), QStringList{"乙"});
}

// The program ends by a signal while the server is away: no message waits for anybody and the
// change is kept in the data folder, encrypted and readable by the user alone. After the next
// login, with the server back, it is offered: stored, it is merged with what another desk stored
// meanwhile; discarded, the server keeps what it has.
class ServerGoneAtTheEnd : public ServerGone, public ::testing::WithParamInterface<MessageReply> {};

TEST_P(ServerGoneAtTheEnd, KeepsTheChangeForTheNextStart) {
    {
        Editor editor;
        editor.Open(db->Source());
        ASSERT_TRUE(server->StopServer());
        editor.TypeGroom("乙");
        UnsavedChangeFile::KeepAtEnd(*editor.panel);
        // The field left as the window goes tries nothing more.
        editor.list->setFocus();
        EXPECT_TRUE(messages.messages.isEmpty());
        EXPECT_EQ(editor.panel->Dirty(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectKeptPrivately("乙"));
    const QString kept = UnsavedChangeFile::Path();

    ASSERT_TRUE(server->StartServer());
    EXPECT_EQ(Field("新郎姓名"), QStringList{"甲"});
    WindowDb otherDesk;
    ASSERT_EQ(otherDesk.Open(db->Source()), 1);
    ASSERT_EQ(otherDesk.OpenRecordset("SELECT * FROM 列表 WHERE 编号 = ?", {id}), 1);
    ASSERT_EQ(otherDesk.UpdateRecord({"新娘姓名"}, {"丁"}), 1);

    // The next start asks after the login, before the list is filled.
    WindowDb access;
    ASSERT_EQ(access.Open(db->Source()), 1);
    CRecordList list;
    CRecordPanel panel(&list, &access);
    messages.replies = {GetParam()};
    UnsavedChangeFile::OfferKept(panel, access.Source());

    EXPECT_EQ(messages.Texts(), QStringList{QString("上次退出时有一项修改未能保存（编号 %1）。\r\n"
                                                    "是否现在保存?选\"取消\"将放弃这项修改。")
                                                .arg(id)});
    EXPECT_EQ(Field("新郎姓名"), QStringList{GetParam() == MessageReply::Ok ? "乙" : "甲"});
    EXPECT_EQ(Field("新娘姓名"), QStringList{"丁"});
    EXPECT_FALSE(QFile::exists(kept));
}

INSTANTIATE_TEST_SUITE_P(Replies, ServerGoneAtTheEnd,
                         ::testing::Values(MessageReply::Ok, MessageReply::Cancel), [](const auto& info) {
                             return std::string(info.param == MessageReply::Ok ? "Stored" : "Discarded");
                         });

} // namespace
