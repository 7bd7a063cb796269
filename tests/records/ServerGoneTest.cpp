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

namespace {

// The save fails with one message and writes nothing; the change stays in the editor, marked
// unsaved, and reaches the server with the next save once the server is back.
TEST(ServerGone, AFailedSaveKeepsTheChangeInTheEditor) {
    const auto server = PgPrivateServer::Start();
    if (!server)
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    EngineDatabase db(Engine::Server, server.get());
    db.AddRecord({"新郎姓名"}, {"甲"});
    const auto grooms = [&] { return db.Column("SELECT * FROM 列表", "新郎姓名"); };
    MessageRecorder messages;
    CAccessDb access;
    ASSERT_EQ(access.Open(db.Source()), 1);
    QDialog window;
    CRecordList* list = nullptr;
    CRecordPanel* panel = nullptr;
    ShowEditorUnderList(access, window, list, panel);
    QTest::mouseClick(panel->findChild<QCheckBox*>("m_checkAllowEdit"), Qt::LeftButton);
    list->SelectOnly(0);
    panel->ShowSelectedRecord();

    ASSERT_TRUE(server->StopServer());
    auto* groom = panel->findChild<QLineEdit*>("m_editGroomName");
    groom->setFocus();
    groom->selectAll();
    QTest::keyClick(groom, Qt::Key_Delete);
    Type(groom, "乙");
    list->setFocus();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("数据库操作失败!\r\n错误信息:"));
    EXPECT_EQ(groom->text(), "乙");
    EXPECT_EQ(panel->Dirty(), 1);

    ASSERT_TRUE(server->StartServer());
    EXPECT_EQ(grooms(), QStringList{"甲"});
    panel->SaveRecord();
    EXPECT_EQ(grooms(), QStringList{"乙"});
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(messages.messages.size(), 1);
}

} // namespace
