#include "db/file/OnlineBackup.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/SqlConnection.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

const QString kIds = "SELECT * FROM 列表 ORDER BY 编号";

// Records saved in pairs, each pair in one transaction, so a consistent state holds whole pairs
// numbered from the first record on, and a torn copy would show a gap or half a pair.
class OnlineBackupTest : public ::testing::Test {
  protected:
    void SavePairs(SqlConnection& connection, int pairs) {
        for (int i = 0; i < pairs; ++i) {
            ASSERT_TRUE(connection.ExecuteNative("BEGIN"));
            for (int half = 0; half < 2; ++half)
                ASSERT_TRUE(
                    connection.Execute("INSERT INTO 列表 (家庭地址) VALUES (?)", {QString(300, u'址')}));
            ASSERT_TRUE(connection.ExecuteNative("COMMIT"));
        }
    }
    // Records added in one transaction.
    void AddRecords(int count) {
        db.Exec(db.DbPath(),
                QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO 列表 (家庭地址) SELECT hex(randomblob(450)) FROM n")
                    .arg(count));
    }
    QString Target(const QString& name = "copy.gmd") const { return folder.filePath(name); }

    TestDatabase db;
    QTemporaryDir folder;
};

TEST_F(OnlineBackupTest, CopiesIntoAFileThatOpensWithThePasswordAndFourKilobytePages) {
    AddRecords(200);

    const OnlineBackup::Result result =
        OnlineBackup::Copy(db.DbPath(), Target(), DatabasePassword(), {.pagesPerStep = 5});

    ASSERT_TRUE(result.copied) << result.error.toStdString();
    EXPECT_EQ(result.records, 200);
    EXPECT_EQ(DatabaseCheck::RecordCount(Target(), DatabasePassword()), 200);
    EXPECT_TRUE(DatabaseCheck::PassesQuickCheck(Target(), DatabasePassword()));
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(Target(), DatabasePassword()));
    const qint64 size = QFileInfo(Target()).size();
    EXPECT_GT(size, 4096);
    EXPECT_EQ(size % 4096, 0);
    EXPECT_FALSE(DatabaseCheck::IsProgramDatabase(Target(), "another password"));
}

// Pairs are saved on another connection while the copy runs a few pages per step, each save making
// the copy start again: the copy holds whole pairs from the first on, as many records as it
// reports, and every save went in.
TEST_F(OnlineBackupTest, ACopyTakenWhileRecordsAreSavedHoldsOneConsistentState) {
    AddRecords(600);
    constexpr int kPairs = 40;
    std::atomic<int> saved = 0;
    std::thread saver([&] {
        SqlConnection writer;
        ASSERT_TRUE(writer.Open(db.DbPath(), DatabasePassword()));
        for (; saved < kPairs; ++saved) {
            SavePairs(writer, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    const OnlineBackup::Result result = OnlineBackup::Copy(
        db.DbPath(), Target(), DatabasePassword(),
        {.pagesPerStep = 20, .pause = std::chrono::milliseconds(1), .maxRestarts = 100000});
    const int savedWhileCopying = saved;
    saver.join();

    ASSERT_TRUE(result.copied) << result.error.toStdString();
    EXPECT_GT(savedWhileCopying, 0);
    EXPECT_TRUE(DatabaseCheck::PassesQuickCheck(Target(), DatabasePassword()));
    const QStringList ids = db.Column(Target(), kIds, "编号");
    EXPECT_EQ(ids.size(), result.records);
    EXPECT_EQ(ids.size() % 2, 0);
    EXPECT_GE(ids.size(), 600);
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i], QString::number(i + 1));
    EXPECT_EQ(db.Column(db.DbPath(), kIds, "编号").size(), 600 + 2 * kPairs);
}

// A save that holds the database when the copy begins makes the copy wait for it, not give up.
TEST_F(OnlineBackupTest, WaitsForASaveHoldingTheDatabase) {
    AddRecords(50);
    SqlConnection saver;
    ASSERT_TRUE(saver.Open(db.DbPath(), DatabasePassword()));
    ASSERT_TRUE(saver.ExecuteNative("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(saver.Execute("INSERT INTO 列表 (家庭地址) VALUES (?)", {"后加"}));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        saver.ExecuteNative("COMMIT");
    });

    const OnlineBackup::Result result = OnlineBackup::Copy(db.DbPath(), Target(), DatabasePassword());
    release.join();

    ASSERT_TRUE(result.copied) << result.error.toStdString();
    EXPECT_EQ(result.records, 51);
    EXPECT_EQ(DatabaseCheck::RecordCount(Target(), DatabasePassword()), 51);
}

TEST_F(OnlineBackupTest, AMissingFolderOrAWrongPasswordCopiesNothing) {
    EXPECT_FALSE(
        OnlineBackup::Copy(db.DbPath(), folder.filePath("none/copy.gmd"), DatabasePassword()).copied);
    const OnlineBackup::Result wrong = OnlineBackup::Copy(db.DbPath(), Target(), "wrong");
    EXPECT_FALSE(wrong.copied);
    EXPECT_FALSE(wrong.error.isEmpty());
}

} // namespace
