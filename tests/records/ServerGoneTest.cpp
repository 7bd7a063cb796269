// The record editor on a server that goes away in the middle of the work.
#include "RecordPanelFixture.h"
#include "common/MessageService.h"
#include "db/AccessDb.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/EngineDatabase.h"
#include "support/PgTestServer.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString kFailed = "数据库操作失败!\r\n错误信息:";

// Record 甲 shown in the editor, "允许修改" ticked, on a server of the test alone.
class ServerGone : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server)
            GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
        db.emplace(Engine::Server, server.get());
        db->AddRecord({"新郎姓名"}, {"甲"});
        ASSERT_EQ(access.Open(db->Source()), 1);
        ShowEditorUnderList(access, window, list, panel);
        QTest::mouseClick(panel->findChild<QCheckBox*>("m_checkAllowEdit"), Qt::LeftButton);
        list->SelectOnly(0);
        panel->ShowSelectedRecord();
    }

    QLineEdit* Groom() const { return panel->findChild<QLineEdit*>("m_editGroomName"); }
    // Types a new groom name and leaves the field, which saves the record.
    void ChangeGroom(const QString& text) {
        Groom()->setFocus();
        Groom()->selectAll();
        QTest::keyClick(Groom(), Qt::Key_Delete);
        Type(Groom(), text);
        list->setFocus();
    }
    QStringList Grooms() const { return db->Column("SELECT * FROM 列表", "新郎姓名"); }

    const std::unique_ptr<PgPrivateServer> server = PgPrivateServer::Start();
    std::optional<EngineDatabase> db;
    MessageRecorder messages;
    CAccessDb access;
    QDialog window;
    CRecordList* list = nullptr;
    CRecordPanel* panel = nullptr;
};

// The save fails with one message and writes nothing; the change stays in the editor, marked
// unsaved, and reaches the server with the next save once the server is back.
TEST_F(ServerGone, AFailedSaveKeepsTheChangeInTheEditor) {
    ASSERT_TRUE(server->StopServer());
    ChangeGroom("乙");
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(kFailed));
    EXPECT_GT(messages.messages[0].text.size(), kFailed.size()); // the engine's text
    EXPECT_EQ(Groom()->text(), "乙");
    EXPECT_EQ(panel->Dirty(), 1);

    ASSERT_TRUE(server->StartServer());
    EXPECT_EQ(Grooms(), QStringList{"甲"});
    panel->SaveRecord();
    EXPECT_EQ(Grooms(), QStringList{"乙"});
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(messages.messages.size(), 1);
}

// The server restarted while the record was shown: the save is a statement of its own, so it
// connects again and stores the change, without a message.
TEST_F(ServerGone, ASaveAfterARestartReachesTheServer) {
    ASSERT_TRUE(server->StopServer());
    ASSERT_TRUE(server->StartServer());
    ChangeGroom("乙");
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(Grooms(), QStringList{"乙"});
}

} // namespace
