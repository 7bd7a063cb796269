#include "support/PgTestServer.h"
#include "support/ScopedEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString Single(PgTestClient& client, const QString& sql) {
    const auto rows = client.Query(sql);
    if (!rows || rows->size() != 1 || rows->front().size() != 1)
        return "<no single value: " + client.Error() + ">";
    return rows->front().front();
}

using PgTestServerAccess = PgDatabaseTest;

// The password is found in the pgpass file only: the connection text carries none, and the
// server asks for it (scram-sha-256) on a Unix socket, run by a user who is not root.
TEST_F(PgTestServerAccess, NeedsThePasswordOfThePassFile) {
    ASSERT_FALSE(m_db->ConnectionText().contains("password"));
    {
        PgTestClient client(m_db->ConnectionText());
        ASSERT_TRUE(client.IsOpen()) << client.Error().toStdString();
        EXPECT_EQ(Single(client, "SELECT current_database()"), m_db->Name());
        EXPECT_EQ(Single(client, "SELECT rolpassword LIKE 'SCRAM-SHA-256$%' FROM pg_authid "
                                 "WHERE rolname = current_user"),
                  "t");
        EXPECT_EQ(Single(client, "SELECT current_setting('listen_addresses')"), "");
        EXPECT_EQ(Single(client, "SELECT inet_server_addr() IS NULL"), "t"); // a Unix socket
        EXPECT_EQ(Single(client, "SELECT current_setting('fsync')"), "off");
        struct stat data {};
        ASSERT_EQ(stat(Single(client, "SHOW data_directory").toLocal8Bit().constData(), &data), 0);
        EXPECT_NE(data.st_uid, 0u);
    }
    QTemporaryDir dir;
    const QString wrong = dir.filePath("pgpass");
    QFile file(wrong);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:lumestra:not-the-password\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& passFile : {wrong, dir.filePath("none")}) {
        ScopedEnvironment environment("PGPASSFILE", QFile::encodeName(passFile));
        PgTestClient client(m_db->ConnectionText());
        EXPECT_FALSE(client.IsOpen()) << passFile.toStdString();
        EXPECT_TRUE(client.Error().contains("password")) << client.Error().toStdString();
    }
}

TEST_F(PgTestServerAccess, EachDatabaseIsFreshAndGoesWithItsObject) {
    std::unique_ptr<PgTestDatabase> other = PgTestServer::Instance()->NewDatabase();
    ASSERT_TRUE(other);
    EXPECT_NE(other->Name(), m_db->Name());
    PgTestClient first(m_db->ConnectionText());
    ASSERT_TRUE(first.Exec("CREATE TABLE 列表 (编号 bigint); INSERT INTO 列表 VALUES (1)"))
        << first.Error().toStdString();
    {
        PgTestClient second(other->ConnectionText());
        EXPECT_EQ(Single(second, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
        EXPECT_EQ(Single(second, "SELECT pg_encoding_to_char(encoding) || ' ' || datcollate || ' ' || "
                                 "datctype FROM pg_database WHERE datname = current_database()"),
                  "UTF8 C C");
    }
    const QString name = other->Name();
    other.reset();
    EXPECT_EQ(Single(first, "SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "0");
    EXPECT_EQ(Single(first, "SELECT count(*) FROM 列表"), "1");
}

// A test's own server goes away at once and comes back with what was committed.
TEST(PgPrivateServer, StopsAndStartsAgain) {
    if (!PgTestServer::Instance() && PgTestServer::ProgramsMissing())
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    std::unique_ptr<PgPrivateServer> server = PgPrivateServer::Start();
    ASSERT_TRUE(server);
    std::unique_ptr<PgTestDatabase> db = server->NewDatabase();
    ASSERT_TRUE(db);
    EXPECT_NE(db->ConnectionText(), PgTestServer::Instance()->ConnectionText(db->Name()));
    PgTestClient client(db->ConnectionText());
    ASSERT_TRUE(client.Exec("CREATE TABLE t (v text); INSERT INTO t VALUES ('kept')"))
        << client.Error().toStdString();

    ASSERT_TRUE(server->StopServer());
    EXPECT_FALSE(client.Query("SELECT v FROM t"));
    EXPECT_FALSE(PgTestClient(db->ConnectionText()).IsOpen());

    ASSERT_TRUE(server->StartServer());
    PgTestClient again(db->ConnectionText());
    ASSERT_TRUE(again.IsOpen()) << again.Error().toStdString();
    EXPECT_EQ(Single(again, "SELECT v FROM t"), "kept");
}

} // namespace
