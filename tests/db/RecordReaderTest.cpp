#include "db/RecordReader.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace CustomerTable;

namespace {

QStringList Texts(const RecordReader::Record& record) {
    QStringList texts;
    for (std::string_view text : record)
        texts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    return texts;
}

class RecordReaderTest : public ::testing::Test {
  protected:
    TestDatabase db;
    RecordReader reader;
    QList<QStringList> read;
    RecordReader::Take take = [this](const RecordReader::Record& record) { read.append(Texts(record)); };
};

// The texts come in list order as the connection layer gives them: stored markers kept, numbers
// as their text.
TEST_F(RecordReaderTest, ReadsEveryRecordInListOrder) {
    const QString first =
        db.AddRecord(db.DbPath(), {"新郎姓名", "联系电话", "套系金额"}, {"李明朗", "138 1234-5678", "1999"});
    const QString second = db.AddRecord(db.DbPath(), {"新娘姓名"}, {"王芳"});
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadAll(take));
    ASSERT_EQ(read.size(), 2);
    CAccessDb access;
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号"), 1);
    for (const QStringList& texts : read) {
        for (int c = 0; c < COLUMN_COUNT; ++c) {
            QString text;
            access.GetFieldText(ColumnNames()[c], text);
            EXPECT_EQ(texts[c], text) << c;
        }
        access.MoveNext();
    }
    EXPECT_EQ(read[0][COL_ID], first);
    EXPECT_EQ(read[0][COL_PHONE], "138 1234-5678");
    EXPECT_EQ(read[1][COL_ID], second);
    EXPECT_EQ(read[1][COL_GROOM], "-");
}

TEST_F(RecordReaderTest, ReadsTheRecordsStillThereOfTheIdsAsked) {
    const QString kept = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"张伟"});
    const QString gone = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"王芳"});
    db.Exec(db.DbPath(), "DELETE FROM 列表 WHERE 编号 = ?", {gone});
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadIds({gone, kept, "1' OR '1'='1"}, take));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0][COL_GROOM], "张伟");
}

// The search index is built while the user works: a save made while the records are taken must
// not wait for the reader (it would fail with "database is locked" after the busy limit).
TEST_F(RecordReaderTest, ASaveWhileTheRecordsAreTakenGoesThrough) {
    const QString first = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"张伟"});
    db.AddRecord(db.DbPath(), {"新郎姓名"}, {"王芳"});
    SqlConnection desk;
    ASSERT_TRUE(desk.Open(db.DbPath(), DatabasePassword()));
    bool saved = false;
    QString error;
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadAll([&](const RecordReader::Record& record) {
        if (read.isEmpty()) {
            saved = desk.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = ?", {"李明朗", first});
            error = desk.LastError();
        }
        take(record);
    }));
    EXPECT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(read.size(), 2);
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT 新郎姓名 FROM 列表 WHERE 编号 = ?", "新郎姓名", {first}),
              QStringList{"李明朗"});
}

QStringList Ids(const QList<QStringList>& records) {
    QStringList ids;
    for (const QStringList& texts : records)
        ids.append(texts[COL_ID]);
    return ids;
}

class RecordReaderChunks : public RecordReaderTest, public ::testing::WithParamInterface<int> {};

// Every record once, in 编号 order, whatever the chunks' size: one record each, a few, exactly
// all, more than all.
TEST_P(RecordReaderChunks, ReadsEveryRecordOnceInIdOrder) {
    QStringList ids;
    for (int i = 0; i < 5; ++i)
        ids.append(db.AddRecord(db.DbPath(), {"新郎姓名"}, {QString::number(i)}));
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadAll(take, nullptr, GetParam()));
    EXPECT_EQ(Ids(read), ids);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordReaderChunks, ::testing::Values(1, 2, 4, 5, 6));

// Between chunks the table may change: a record deleted before its chunk is read is not read, one
// added meanwhile is, and none is read twice.
TEST_F(RecordReaderTest, ChunksReadTheTableAsItIsWhenTheyCome) {
    QStringList ids;
    for (int i = 0; i < 5; ++i)
        ids.append(db.AddRecord(db.DbPath(), {"新郎姓名"}, {QString::number(i)}));
    QString added;
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadAll(
        [&](const RecordReader::Record& record) {
            if (read.isEmpty()) {
                db.Exec(db.DbPath(), "DELETE FROM 列表 WHERE 编号 = ?", {ids.last()});
                added = db.AddRecord(db.DbPath(), {"新郎姓名"}, {"new"});
            }
            take(record);
        },
        nullptr, 2));
    EXPECT_EQ(Ids(read), ids.mid(0, 4) + QStringList{added});
}

// A reader told to stop hands on the rest of its chunk and reads no further one.
TEST_F(RecordReaderTest, StopsBeforeTheNextChunk) {
    QStringList ids;
    for (int i = 0; i < 5; ++i)
        ids.append(db.AddRecord(db.DbPath(), {"新郎姓名"}, {QString::number(i)}));
    std::atomic<bool> stop = false;
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    ASSERT_TRUE(reader.ReadAll(
        [&](const RecordReader::Record& record) {
            take(record);
            if (read.size() == 3)
                stop = true;
        },
        &stop, 2));
    EXPECT_EQ(Ids(read), ids.mid(0, 4));
}

TEST_F(RecordReaderTest, AWrongPasswordIsAnErrorNotAMessage) {
    EXPECT_FALSE(reader.Open({db.DbPath(), "not the password", {}}));
    EXPECT_FALSE(reader.LastError().isEmpty());
    EXPECT_FALSE(reader.ReadAll(take));
}

// An error tells of the last call alone: a reader that opened after a failed try reports none.
TEST_F(RecordReaderTest, TheErrorLastsUntilTheNextSuccess) {
    EXPECT_FALSE(reader.Open({db.DbPath(), "not the password", {}}));
    ASSERT_FALSE(reader.LastError().isEmpty());
    ASSERT_TRUE(reader.Open({db.DbPath(), DatabasePassword(), {}}));
    EXPECT_EQ(reader.LastError(), "");
    EXPECT_TRUE(reader.ReadAll(take));
    EXPECT_EQ(reader.LastError(), "");
}

} // namespace
