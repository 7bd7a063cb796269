// The server connection when the server goes away and comes back, and how it names its desk.
#include "db/core/CustomerTable.h"
#include "db/server/PgConnection.h"
#include "db/server/ServerSchema.h"
#include "db/core/StaticResultSet.h"
#include "support/EngineDatabase.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

#include <QSysInfo>

namespace {

const QString kSelectAll = "SELECT * FROM 列表 ORDER BY 编号";
const QString kRename = "UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = ?";

// A server of the test alone, to be restarted.
std::unique_ptr<PgPrivateServer> StartServer() {
    if (!PgTestServer::Instance() && PgTestServer::ProgramsMissing())
        return nullptr;
    auto server = PgPrivateServer::Start();
    EXPECT_TRUE(server) << "the private test server did not start";
    return server;
}

bool Restart(PgPrivateServer& server) {
    return server.StopServer() && server.StartServer();
}

// The first field of the first row `sql` reads through `connection`.
QString FirstField(PgConnection& connection, const QString& sql, const QString& field,
                   const QStringList& params = {}) {
    const std::unique_ptr<StaticResultSet> rows = connection.Query(sql, params);
    QString text;
    EXPECT_TRUE(rows && !rows->Eof() && rows->FieldText(field, &text))
        << connection.LastError().toStdString();
    return text;
}

// The server undid the transaction the restart broke: every later statement of it and its COMMIT
// fail with the engine's text, none runs on its own. The next statement outside it connects again.
TEST(ServerConnection, ATransactionTheServerLostFailsToItsEnd) {
    const auto server = StartServer();
    if (!server)
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    EngineDatabase db(Engine::Server, server.get());
    for (const char* groom : {"甲", "乙", "丙"})
        db.AddRecord({"新郎姓名"}, {groom});
    PgConnection connection;
    ASSERT_TRUE(connection.Open(db.Source().server)) << connection.LastError().toStdString();

    ASSERT_TRUE(connection.ExecuteNative("BEGIN"));
    ASSERT_TRUE(connection.Execute(kRename, {"一", "1"})) << connection.LastError().toStdString();
    ASSERT_TRUE(Restart(*server));
    EXPECT_FALSE(connection.Execute(kRename, {"二", "2"}));
    const QString lost = connection.LastError();
    EXPECT_FALSE(lost.isEmpty());
    EXPECT_FALSE(connection.Execute(kRename, {"三", "3"}));
    EXPECT_EQ(connection.LastError(), lost);
    EXPECT_FALSE(connection.ExecuteNative("COMMIT"));
    EXPECT_EQ(connection.LastError(), lost);
    EXPECT_EQ(db.Column(kSelectAll, "新郎姓名"), (QStringList{"甲", "乙", "丙"}));

    EXPECT_TRUE(connection.Execute(kRename, {"三", "3"})) << connection.LastError().toStdString();
    EXPECT_EQ(db.Column(kSelectAll, "新郎姓名"), (QStringList{"甲", "乙", "三"}));
}

// A ROLLBACK ends the lost transaction without a word: there is nothing left to undo.
TEST(ServerConnection, ARollbackEndsALostTransaction) {
    const auto server = StartServer();
    if (!server)
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    EngineDatabase db(Engine::Server, server.get());
    db.AddRecord({"新郎姓名"}, {"甲"});
    PgConnection connection;
    ASSERT_TRUE(connection.Open(db.Source().server)) << connection.LastError().toStdString();

    ASSERT_TRUE(connection.ExecuteNative("BEGIN"));
    ASSERT_TRUE(Restart(*server));
    EXPECT_FALSE(connection.Execute(kRename, {"一", "1"}));
    EXPECT_FALSE(connection.LastError().isEmpty());
    EXPECT_TRUE(connection.ExecuteNative("ROLLBACK")) << connection.LastError().toStdString();
    EXPECT_TRUE(connection.ExecuteNative("BEGIN"));
    EXPECT_TRUE(connection.Execute(kRename, {"一", "1"})) << connection.LastError().toStdString();
    EXPECT_TRUE(connection.ExecuteNative("COMMIT")) << connection.LastError().toStdString();
    EXPECT_EQ(db.Column(kSelectAll, "新郎姓名"), QStringList{"一"});
}

// On a database whose clients get GBK unless they ask for another encoding (the server keeps
// no GBK texts of its own), every connection exchanges its texts as UTF-8, the one made again
// after a restart too: names read back and are stored exactly.
TEST(ServerConnection, TextsStayExactAfterARestartUnderAGbkDefault) {
    const auto server = StartServer();
    if (!server)
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    const std::unique_ptr<PgTestDatabase> db = server->NewDatabase();
    ASSERT_TRUE(db);
    PgTestClient admin(server->ConnectionText("postgres"));
    ASSERT_TRUE(admin.Exec("ALTER DATABASE \"" + db->Name() + "\" SET client_encoding = 'GBK'"))
        << admin.Error().toStdString();
    PgConnection connection;
    ASSERT_TRUE(connection.Open(db->ConnectionText())) << connection.LastError().toStdString();
    ASSERT_TRUE(connection.ExecuteNative(ServerSchema::CreateScript()))
        << connection.LastError().toStdString();
    ASSERT_TRUE(connection.InsertRow(CustomerTable::kTable, {"新郎姓名"}, {"李明"}, std::nullopt));

    ASSERT_TRUE(Restart(*server));
    EXPECT_EQ(FirstField(connection, kSelectAll, "新郎姓名"), "李明");
    ASSERT_TRUE(connection.InsertRow(CustomerTable::kTable, {"新郎姓名"}, {"王芳"}, std::nullopt))
        << connection.LastError().toStdString();

    // The stored characters, as UTF-8 bytes whatever the reader's encoding.
    PgTestClient reader(db->ConnectionText() + "&client_encoding=UTF8");
    const auto stored =
        reader.Query("SELECT encode(convert_to(新郎姓名, 'UTF8'), 'hex') FROM 列表 ORDER BY 编号");
    ASSERT_TRUE(stored) << reader.Error().toStdString();
    EXPECT_EQ(*stored,
              (QList<QStringList>{{QString("李明").toUtf8().toHex()}, {QString("王芳").toUtf8().toHex()}}));
}

// The desk's name on the server is the program's own, whatever the connection text asks for: a
// desk with the same text is another desk.
TEST(ServerConnection, TheDeskNamesItselfWhateverTheTextSays) {
    EngineDatabase db(Engine::Server);
    if (!db.Unavailable().isEmpty())
        GTEST_SKIP() << db.Unavailable().toStdString();
    const QString text = db.Source().server + "&application_name=lumestra%20front";
    PgConnection desk;
    ASSERT_TRUE(desk.Open(text)) << desk.LastError().toStdString();
    EXPECT_TRUE(FirstField(desk, "SELECT current_setting('application_name') AS name", "name")
                    .startsWith("lumestra " + QSysInfo::machineHostName() + ":"));
    EXPECT_EQ(desk.OtherDesks(), 0);

    PgTestClient sameText(text);
    ASSERT_TRUE(sameText.IsOpen()) << sameText.Error().toStdString();
    EXPECT_EQ(desk.OtherDesks(), 1);
}

} // namespace
