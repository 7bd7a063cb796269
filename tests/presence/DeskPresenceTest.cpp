// Desks on one server database telling each other which record their editors have open.
#include "presence/core/DeskPresence.h"
#include "db/AccessDb.h"
#include "db/server/PgConnection.h"
#include "support/ScopedEnvironment.h"
#include "support/ServerDesks.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QUrlQuery>

#include <csignal>

namespace {

using Editors = QHash<std::int64_t, QStringList>;

// A poll far quicker than a desk's, so a desk that went without a word is missed only briefly.
constexpr int kPollMs = 200;

class DeskPresenceTest : public ServerDesksTest {
  protected:
    // Waits until `presence` knows of exactly `editors`.
    static bool Sees(const DeskPresence& presence, const Editors& editors) {
        return QTest::qWaitFor([&] { return presence.Editors() == editors; }, 10000);
    }
    // Shows `id` on `desk` and waits until the server holds it.
    static void Show(DeskPresence& desk, std::int64_t id) {
        bool shown = false;
        const QMetaObject::Connection connection =
            QObject::connect(&desk, &DeskPresence::Shown, [&] { shown = true; });
        desk.Show(id);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
        QObject::disconnect(connection);
    }

    void TearDown() override {
        if (!m_login.isEmpty())
            m_client->Exec("DROP ROLE " + m_login);
    }

    DeskPresence deskA{nullptr, kPollMs};
    DeskPresence deskB{nullptr, kPollMs};
    QString m_login; // a login the test made, dropped at its end
};

TEST_F(DeskPresenceTest, AnotherDesksRecordShowsWithItsUserAndMovesWithIt) {
    ASSERT_TRUE(deskA.Start(Desk("deskA"), "王五"));
    ASSERT_TRUE(deskB.Start(Desk("deskB"), "张三"));
    Show(deskA, 7);
    deskB.Show(3);
    EXPECT_TRUE(Sees(deskA, {{3, {"张三"}}}));
    EXPECT_TRUE(Sees(deskB, {{7, {"王五"}}}));
    deskB.Show(4);
    EXPECT_TRUE(Sees(deskA, {{4, {"张三"}}}));
    deskB.Show(0);
    EXPECT_TRUE(Sees(deskA, {}));
    deskB.Show(7);
    EXPECT_TRUE(Sees(deskA, {}));
    EXPECT_TRUE(Sees(deskB, {{7, {"王五"}}}));
}

// The announcement, not the poll, brings a move: a desk that polls rarely still learns it at once.
TEST_F(DeskPresenceTest, AMoveIsHeardBeforeTheNextPoll) {
    DeskPresence slow(nullptr, 60000);
    ASSERT_TRUE(slow.Start(Desk("deskA"), "王五"));
    ASSERT_TRUE(deskB.Start(Desk("deskB"), "张三"));
    ASSERT_TRUE(Sees(slow, {}));
    deskB.Show(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.Editors() == Editors{{5, {"张三"}}}; }, 3000));
    deskB.Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.Editors().isEmpty(); }, 3000));
}

TEST_F(DeskPresenceTest, DesksOnOneRecordAreNamedTogetherAndAFileHasNoPresence) {
    DeskPresence deskC{nullptr, kPollMs};
    ASSERT_TRUE(deskA.Start(Desk("deskA"), "王五"));
    ASSERT_TRUE(deskB.Start(Desk("deskB"), "张三"));
    ASSERT_TRUE(deskC.Start(Desk("deskC"), "李四"));
    deskB.Show(9);
    deskC.Show(9);
    EXPECT_TRUE(Sees(deskA, {{9, {"张三", "李四"}}}));
    EXPECT_FALSE(DeskPresence().Start({"/tmp/some.mdb", "pw", {}}, "王五"));
}

// A desk counts the other desks before a restore: a presence connection is not one of them.
TEST_F(DeskPresenceTest, APresenceConnectionIsNoDeskOfItsOwn) {
    CAccessDb desk;
    OpenDesk(desk, "deskA");
    PgConnection own;
    ASSERT_TRUE(own.Open(DeskText("deskA")));
    ASSERT_EQ(own.OtherDesks(), 0);
    ASSERT_TRUE(deskB.Start(Desk("deskB"), "张三"));
    Show(deskB, 2);
    EXPECT_EQ(own.OtherDesks(), 0);
}

// A receptionist's login has no right beyond its role's, and needs none: the locks and the
// server's views of sessions are everyone's.
TEST_F(DeskPresenceTest, AReceptionistsLoginSeesAndIsSeen) {
    ASSERT_TRUE(m_client->Exec(ServerSchema::DesksRoleScript())) << m_client->Error().toStdString();
    const QString login = "desk_" + QString::number(QRandomGenerator::global()->generate());
    ASSERT_TRUE(m_client->Exec(QString("CREATE ROLE %1 LOGIN PASSWORD 'desk password' IN ROLE %2")
                                   .arg(login, ServerSchema::kReceptionistsRole)))
        << m_client->Error().toStdString();
    m_login = login;
    QUrl url(DeskText("deskR"));
    QUrlQuery query(url);
    query.removeQueryItem("user");
    query.addQueryItem("user", login);
    url.setQuery(query);
    DeskPresence receptionist{nullptr, kPollMs};
    {
        const ScopedEnvironment password("PGPASSWORD", "desk password");
        ASSERT_TRUE(receptionist.Start({{}, {}, url.toString()}, "前台小王"));
    }
    ASSERT_TRUE(deskA.Start(Desk("deskA"), "店主"));
    receptionist.Show(11);
    deskA.Show(12);
    EXPECT_TRUE(Sees(deskA, {{11, {"前台小王"}}}));
    EXPECT_TRUE(Sees(receptionist, {{12, {"店主"}}}));
    receptionist.Stop(); // before its login goes
}

// A desk killed outright says nothing: its connection ends with it, and its record with that.
TEST_F(DeskPresenceTest, ADeskKilledOutrightLeavesNothingBehind) {
    ASSERT_TRUE(deskA.Start(Desk("deskA"), "王五"));
    QProcess killed;
    killed.start(LUMESTRA_PRESENCE_DESK, {DeskText("deskK"), "张三", "6"});
    ASSERT_TRUE(killed.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return killed.readAllStandardOutput().contains("shown"); }, 10000))
        << killed.readAllStandardError().toStdString();
    ASSERT_TRUE(Sees(deskA, {{6, {"张三"}}}));
    ASSERT_EQ(::kill(pid_t(killed.processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.waitForFinished());
    EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(Sees(deskA, {}));
    const auto left =
        m_client->Query("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                        "(SELECT oid FROM pg_database WHERE datname = current_database())");
    ASSERT_TRUE(left) << m_client->Error().toStdString();
    EXPECT_EQ(left->first().first(), "0");
}

// A server that went away and came back: the desk lets go of what it knew, and once the change
// feed is back (Resume) it holds its record again and learns the others' anew.
TEST(DeskPresenceServerGone, AfterTheServerCameBackTheDeskHoldsItsRecordAgain) {
    std::unique_ptr<PgPrivateServer> server = PgPrivateServer::Start();
    ASSERT_TRUE(server);
    std::unique_ptr<PgTestDatabase> db = server->NewDatabase();
    ASSERT_TRUE(db);
    DeskPresence deskA{nullptr, kPollMs};
    DeskPresence deskB{nullptr, kPollMs};
    ASSERT_TRUE(deskA.Start({{}, {}, DeskText(*db, "deskA")}, "王五"));
    ASSERT_TRUE(deskB.Start({{}, {}, DeskText(*db, "deskB")}, "张三"));
    deskA.Show(8);
    deskB.Show(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deskA.Editors() == Editors{{3, {"张三"}}}; }, 10000));

    ASSERT_TRUE(server->StopServer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !deskA.Running() && !deskB.Running(); }, 10000));
    EXPECT_TRUE(deskA.Editors().isEmpty());
    deskA.Resume(); // no server yet
    EXPECT_FALSE(deskA.Running());
    ASSERT_TRUE(server->StartServer());
    deskA.Resume();
    deskB.Resume();
    EXPECT_TRUE(deskA.Running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return deskA.Editors() == Editors{{3, {"张三"}}}; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return deskB.Editors() == Editors{{8, {"王五"}}}; }, 10000));
}

} // namespace
