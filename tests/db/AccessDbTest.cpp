#include "db/AccessDb.h"
#include "support/DbErrorLog.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString kSelectAll = "SELECT * FROM 列表 ORDER BY 编号";

class AccessDbTest : public ::testing::Test {
  protected:
    void AddRecords(const QStringList& grooms) const {
        for (const QString& groom : grooms)
            db.AddRecord(db.DbPath(), {"新郎姓名"}, {groom});
    }
    QStringList Grooms(const QString& path) const { return db.Column(path, kSelectAll, "新郎姓名"); }

    TestDatabase db;
    CAccessDb access;
    DbErrorLog log{access};
};

TEST_F(AccessDbTest, OpensWithThePasswordAndReadsFields) {
    AddRecords({"张伟"});
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    EXPECT_EQ(access.DbOpen(), 1);
    EXPECT_EQ(access.DbPath(), db.DbPath());
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 WHERE 新郎姓名 = ?", {"张伟"}), 1);
    EXPECT_EQ(access.RecordsetOpen(), 1);
    EXPECT_EQ(access.GetRecordCount(), 1);
    QString text;
    EXPECT_EQ(access.GetFieldText("新郎姓名", text), 1);
    EXPECT_EQ(text, "张伟");
    EXPECT_EQ(access.GetFieldInt("编号"), 1);
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(AccessDbTest, RefusedOpensShowTheirMessages) {
    QFile notADatabase(db.ProgramDir() + "/notes.txt");
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();
    QFile empty(db.ProgramDir() + "/empty.mdb");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    struct Case {
        QString path;
        QString password;
        DbError error;
    };
    const DbError refused{DbError::Kind::OpenRefused, "file is encrypted or is not a database"};
    const Case cases[] = {
        {db.ProgramDir() + "/missing.mdb", DatabasePassword(), {DbError::Kind::FileMissing, {}}},
        {db.DbPath(), "wrong", refused},
        {db.DbPath(), "", refused},
        {notADatabase.fileName(), DatabasePassword(), refused},
        {empty.fileName(), DatabasePassword(), refused},
    };
    for (const Case& c : cases) {
        log.errors.clear();
        EXPECT_EQ(access.Open(c.path, c.password), 0) << c.path.toStdString();
        EXPECT_EQ(access.DbOpen(), 0);
        EXPECT_EQ(log.errors, QList<DbError>{c.error}) << c.path.toStdString();
        EXPECT_EQ(access.LastError(), c.error);
    }
}

TEST_F(AccessDbTest, MissingMirrorFailsTheWholeOpen) {
    access.SetMirrorPath(db.MirrorPath());
    EXPECT_EQ(access.Open(db.DbPath(), DatabasePassword()), 0);
    EXPECT_EQ(log.errors, (QList<DbError>{DbError{DbError::Kind::FileMissing, {}}}));
    EXPECT_EQ(access.DbOpen(), 0);
    EXPECT_EQ(access.OpenRecordset(kSelectAll), 0);
}

TEST_F(AccessDbTest, ReopenUsesTheMirrorPathInForceAtTheCall) {
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    access.SetMirrorPath(db.MirrorPath()); // no mirror file yet
    EXPECT_EQ(access.Open(db.DbPath(), DatabasePassword()), 0);
    EXPECT_EQ(access.RecordsetOpen(), 0);
    db.CopyToMirror();
    EXPECT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
}

// The customer database stays open while a mirror is let go and attached again: writes reach
// exactly the mirror attached at the time, and a mirror that does not open closes the connection
// as a failed open does.
TEST_F(AccessDbTest, AMirrorIsAttachedToTheOpenConnection) {
    AddRecords({"甲", "乙"});
    db.CopyToMirror();
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);

    ASSERT_EQ(access.AttachMirror(db.MirrorPath()), 1);
    EXPECT_EQ(access.RecordsetOpen(), 1);
    EXPECT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {"1"}), 1);
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"乙"});

    ASSERT_EQ(access.AttachMirror({}), 1);
    EXPECT_FALSE(access.MirrorAttached());
    EXPECT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {"2"}), 1);
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{});
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"乙"});
    EXPECT_TRUE(log.errors.isEmpty());

    EXPECT_EQ(access.AttachMirror(db.ProgramDir() + "/missing.gmd"), 0);
    EXPECT_EQ(log.errors, (QList<DbError>{DbError{DbError::Kind::FileMissing, {}}}));
    EXPECT_EQ(access.DbOpen(), 0);
    EXPECT_EQ(access.MirrorPath(), db.ProgramDir() + "/missing.gmd");
}

TEST_F(AccessDbTest, WritesReachTheMainDatabaseAndTheMirror) {
    AddRecords({"甲", "乙", "丙"});
    db.CopyToMirror();
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);

    EXPECT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {"2"}), 1);
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "丙"}));
    EXPECT_EQ(Grooms(db.MirrorPath()), (QStringList{"甲", "丙"}));

    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 WHERE 编号 = ?", {"3"}), 1);
    EXPECT_EQ(access.UpdateRecord({"新郎姓名", "套系金额"}, {"丁", "0800"}), 1);
    QString text;
    access.GetFieldText("套系金额", text);
    EXPECT_EQ(text, "800"); // the row reads back as stored
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "丁"}));
    EXPECT_EQ(Grooms(db.MirrorPath()), (QStringList{"甲", "丁"}));
    EXPECT_TRUE(log.errors.isEmpty());
}

// The mirror keeps no copy of a result: a search with it attached holds what one without it
// holds, and an update still reaches the mirror's row of the same key.
TEST_F(AccessDbTest, TheMirrorHoldsNoResultAndTakesUpdatesByKey) {
    AddRecords({"甲", "乙", "丙"});
    db.CopyToMirror();
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表"), 1);
    const size_t alone = access.RecordsetMemoryBytes();
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号 DESC"), 1);
    EXPECT_EQ(access.RecordsetMemoryBytes(), alone);

    ASSERT_EQ(access.MoveNext(), 1); // 乙
    EXPECT_EQ(access.UpdateRecord({"新郎姓名"}, {"丁"}), 1);
    EXPECT_EQ(Grooms(db.MirrorPath()), (QStringList{"甲", "丁", "丙"}));
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "丁", "丙"}));
    EXPECT_TRUE(log.errors.isEmpty());
}

// The mirror row of an insert takes the main row's 编号, also when the two files would number
// it differently, so later statements by 编号 find the same record in both.
TEST_F(AccessDbTest, AddNewRecordGivesTheMirrorRowTheMainRowsNumber) {
    AddRecords({"甲"});
    db.CopyToMirror();
    AddRecords({"乙"}); // the main database is one number ahead of the mirror
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
    ASSERT_EQ(access.AddNewRecord({"小姐名字", "套系名称"}, {"王小姐", "经典套系"}), 1);
    EXPECT_EQ(access.GetRecordCount(), 2);
    EXPECT_EQ(access.MoveNext(), 0);
    EXPECT_EQ(access.MovePrevious(), 1);
    EXPECT_EQ(access.GetFieldInt("编号"), 3);
    EXPECT_EQ(db.Column(db.DbPath(), kSelectAll, "编号"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), kSelectAll, "编号"), (QStringList{"1", "3"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), kSelectAll, "小姐名字"), (QStringList{"", "王小姐"}));
    EXPECT_TRUE(log.errors.isEmpty());
}

// A write that reaches the customer database but not the mirror is done: the user is told that
// the mirror copy failed, the mirror takes no further part and no longer counts as in step.
TEST_F(AccessDbTest, AWriteTheMirrorRefusesIsDoneAndReportedOnce) {
    AddRecords({"甲"});
    db.CopyToMirror();
    db.Exec(db.MirrorPath(),
            "CREATE TRIGGER refuse BEFORE INSERT ON 列表 BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    access.SetMirrorPath(db.MirrorPath());
    access.SetMirrorInStep(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);

    ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"乙"}), 1);
    EXPECT_EQ(access.GetFieldInt("编号"), 2);
    EXPECT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = ?", {"丙", "1"}), 1);

    EXPECT_EQ(log.errors, (QList<DbError>{DbError{DbError::Kind::MirrorFailed, "disk is full"}}));
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"丙", "乙"}));
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"甲"});
    EXPECT_TRUE(access.MirrorInStep().isEmpty());
    EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
}

TEST_F(AccessDbTest, OnlyWritesThatReachBothFilesKeepTheMirrorInStep) {
    AddRecords({"甲"});
    db.CopyToMirror();
    access.SetMirrorPath(db.MirrorPath());
    access.SetMirrorInStep(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ?", {"乙"}), 1);
    EXPECT_EQ(access.MirrorInStep(), db.MirrorPath());

    // A refused statement changes neither file.
    EXPECT_EQ(access.Execute("UPDATE 列表 SET 没有这列 = ?", {"乙"}), 0);
    EXPECT_EQ(access.MirrorInStep(), db.MirrorPath());

    access.SetMirrorPath({});
    ASSERT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ?", {"丙"}), 1);
    EXPECT_TRUE(access.MirrorInStep().isEmpty());
}

} // namespace
