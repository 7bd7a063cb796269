#include "db/server/RecordChangeFeed.h"
#include "db/AccessDb.h"
#include "support/ServerDesks.h"

#include <gtest/gtest.h>

#include <QTest>

// Found by argument-dependent lookup, beside the type.
void PrintTo(const RecordChange& change, std::ostream* os) {
    const char* kinds[] = {"insert", "update", "delete"};
    *os << kinds[int(change.kind)] << ' ' << change.id;
}

namespace {

// Desk A follows the server; the changes it hears, as they arrive.
class RecordChangeFeedTest : public ServerDesksTest {
  protected:
    void Follow(RecordChangeFeed& feed, const DataSource& source) {
        QObject::connect(&feed, &RecordChangeFeed::Changed,
                         [this](const QList<RecordChange>& changes) { heard += changes; });
        ASSERT_TRUE(feed.Start(source));
        EXPECT_TRUE(feed.Listening());
    }
    // Waits until `count` changes were heard (and a little longer, for any that should not come).
    void Hear(qsizetype count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= count; }, 10000));
        QTest::qWait(100);
    }
    static std::int64_t InsertRecord(CAccessDb& desk, const QString& groom) {
        EXPECT_EQ(desk.OpenRecordset("SELECT TOP 1 * FROM 列表"), 1);
        EXPECT_EQ(desk.AddNewRecord({"新郎姓名"}, {groom}), 1);
        while (desk.MoveNext() == 1) {
        }
        desk.MovePrevious();
        return desk.GetFieldInt(CustomerTable::kIdColumn);
    }

    QList<RecordChange> heard;
};

TEST_F(RecordChangeFeedTest, HearsOtherDesksChangesInOrderAndNotItsOwn) {
    CAccessDb deskA;
    CAccessDb deskB;
    OpenDesk(deskA, "deskA");
    OpenDesk(deskB, "deskB");
    RecordChangeFeed feed;
    Follow(feed, Desk("deskA"));

    const std::int64_t own = InsertRecord(deskA, "甲");
    SaveAs(deskA, QString::number(own), QStringList(15, "1"));
    const std::int64_t other = InsertRecord(deskB, "乙");
    SaveAs(deskB, QString::number(other), QStringList(15, "2"));
    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {QString::number(other)}), 1);
    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {QString::number(own)}), 1);
    Hear(4);

    EXPECT_EQ(heard, (QList<RecordChange>{{RecordChange::Kind::Insert, other},
                                          {RecordChange::Kind::Update, other},
                                          {RecordChange::Kind::Delete, other},
                                          {RecordChange::Kind::Delete, own}}));
}

// Desks are told apart by the id the program gives each, not by the application name a connection
// text may ask for: a desk whose text names the same application is heard all the same.
TEST_F(RecordChangeFeedTest, TellsDesksApartByTheirIdNotTheirApplicationName) {
    const DataSource deskA = Desk("front");
    const DataSource deskB{{}, {}, DeskText("front") + "&connect_timeout=9"};
    CAccessDb writerA;
    CAccessDb writerB;
    ASSERT_EQ(writerA.Open(deskA), 1);
    ASSERT_EQ(writerB.Open(deskB), 1);
    RecordChangeFeed feed;
    Follow(feed, deskA);

    InsertRecord(writerA, "甲");
    const std::int64_t other = InsertRecord(writerB, "乙");
    Hear(1);

    EXPECT_EQ(heard, (QList<RecordChange>{{RecordChange::Kind::Insert, other}}));
}

// A file has no other desks: there is nothing to follow.
TEST(RecordChangeFeedOnFile, DoesNotStart) {
    RecordChangeFeed feed;
    EXPECT_FALSE(feed.Start(DataSource{"/nowhere/mydbo.mdb", "secret", {}}));
    EXPECT_FALSE(feed.Listening());
}

// The server goes away and comes back: the feed notices, connects again by itself, says that it
// may have missed changes, and hears the next ones.
TEST(RecordChangeFeedServer, ListensAgainWhenTheServerComesBack) {
    if (!PgTestServer::Instance() && PgTestServer::ProgramsMissing())
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    std::unique_ptr<PgPrivateServer> server = PgPrivateServer::Start();
    ASSERT_TRUE(server);
    std::unique_ptr<PgTestDatabase> db = server->NewDatabase();
    ASSERT_TRUE(db);
    PgTestClient client(db->ConnectionText());
    MakeCustomerTables(client);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    RecordChangeFeed feed(nullptr, 50);
    int resumed = 0;
    QList<RecordChange> heard;
    QObject::connect(&feed, &RecordChangeFeed::Resumed, [&] { ++resumed; });
    QObject::connect(&feed, &RecordChangeFeed::Changed,
                     [&](const QList<RecordChange>& changes) { heard += changes; });
    ASSERT_TRUE(feed.Start(DataSource{{}, {}, DeskText(*db, "deskA")}));

    ASSERT_TRUE(server->StopServer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !feed.Listening(); }, 10000));
    QTest::qWait(200); // retries find no server
    EXPECT_EQ(resumed, 0);
    ASSERT_TRUE(server->StartServer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return resumed == 1; }, 20000));
    EXPECT_TRUE(feed.Listening());

    PgTestClient other(DeskText(*db, "deskB"));
    const auto rows = other.Query("INSERT INTO 列表 (新郎姓名) VALUES ('丙') RETURNING 编号");
    ASSERT_TRUE(rows) << other.Error().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 10000));
    EXPECT_EQ(heard, (QList<RecordChange>{{RecordChange::Kind::Insert, rows->first().first().toLongLong()}}));
}

} // namespace
