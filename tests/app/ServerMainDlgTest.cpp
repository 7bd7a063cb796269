// The main window of a desk that works on a server: everything it lists and writes is the
// server's, and it makes no file of its own.
#include "app/FirstStart.h"
#include "app/MainDlg.h"
#include "common/core/MessageService.h"
#include "db/core/CustomerTable.h"
#include "records/RecordList.h"
#include "support/EngineDatabase.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ServerMainDlg, ListsTheServersRecordsAndMakesNoFiles) {
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    server.AddRecord({"新郎姓名"}, {"服务器上的客户"});
    const TestDatabase& files = server.Files();
    files.AddRecord(files.DbPath(), {"新郎姓名"}, {"本机文件里的客户"});
    const ScopedEnvironment chosen("LUMESTRA_DB_URL", server.Source().server.toUtf8());
    MessageRecorder messages;

    CMainDlg window;
    ASSERT_TRUE(ShowAfterLogin(window));
    EXPECT_TRUE(window.Database().ServerMode());
    ASSERT_EQ(window.List()->GetItemCount(), 1);
    EXPECT_EQ(window.List()->GetItemText(0, CustomerTable::COL_GROOM), "服务器上的客户");
    EXPECT_FALSE(QFile::exists(files.MirrorPath()));
    EXPECT_TRUE(messages.messages.isEmpty());

    // Without a file of its own the desk starts on the server, with no first-start dialog.
    ASSERT_TRUE(QFile::remove(files.DbPath()));
    EXPECT_EQ(FirstStart::PrepareData(), FirstStart::Outcome::Ready);
    EXPECT_FALSE(QFile::exists(files.DbPath()));
}

} // namespace
