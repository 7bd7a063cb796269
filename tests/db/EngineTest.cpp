// The connection layer's behaviour on both engines: the encrypted file of a single desk and the
// server that several desks share.
#include "db/AccessDb.h"
#include "support/DbErrorLog.h"
#include "support/EngineDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Ordered by 编号, so rows come back in the order they were added on both engines.
const QString kSelectAll = "SELECT * FROM 列表 ORDER BY 编号";

// Each test runs twice through GetParam(), once with the file engine and once with the server.
class EngineTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        // Unavailable() is empty when the engine can be used; otherwise the test is skipped with
        // its reason rather than failed.
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
    }
    // Records go in through db, not through access, so they exist before Open, and the test checks
    // only what access reads.
    void AddRecords(const QStringList& grooms) const {
        for (const QString& groom : grooms)
            db.AddRecord({"新郎姓名"}, {groom});
    }
    // Reads the grooms through db, outside access's recordset, so it shows what is stored.
    QStringList Grooms() const { return db.Column(kSelectAll, "新郎姓名"); }
    // Returns 1 on success, like access's other calls.
    int Open() { return access.Open(db.Source()); }

    // Members are built in this order: db from the test's engine, then access, then log, which is
    // given access and so must follow it.
    EngineDatabase db{GetParam()};
    CAccessDb access;
    DbErrorLog log{access};
};

// EngineTestName names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

TEST_P(EngineTest, OpensAndReadsFields) {
    AddRecords({"张伟"});
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(access.DbOpen(), 1);
    // ServerMode is true only for the server engine.
    EXPECT_EQ(access.ServerMode(), GetParam() == Engine::Server);
    // The ? is bound to 张伟 on both engines; the lines below read the one matching row.
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 WHERE 新郎姓名 = ?", {"张伟"}), 1);
    EXPECT_EQ(access.RecordsetOpen(), 1);
    EXPECT_EQ(access.GetRecordCount(), 1);
    QString text;
    EXPECT_EQ(access.GetFieldText("新郎姓名", text), 1);
    EXPECT_EQ(text, "张伟");
    EXPECT_EQ(access.GetFieldText("佳期", text), 1);
    EXPECT_EQ(text, "00-00-00"); // the column's default
    // The first record of a fresh table gets 编号 1.
    EXPECT_EQ(access.GetFieldInt("编号"), 1);
    EXPECT_TRUE(log.errors.isEmpty());
}

// The cursor stops at both ends. Moves beyond either end return 0 and leave it there, and one step
// back from past the last row lands on that row.
TEST_P(EngineTest, StepsAcrossBothEnds) {
    AddRecords({"甲", "乙"});
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    QString text;
    EXPECT_EQ(access.MovePrevious(), 0); // before the first row now
    // A second step back still fails; the cursor does not wrap to the last row.
    EXPECT_EQ(access.MovePrevious(), 0);
    // From before the first row, one step forward lands on it.
    EXPECT_EQ(access.MoveNext(), 1);
    access.GetFieldText("新郎姓名", text);
    EXPECT_EQ(text, "甲");
    EXPECT_EQ(access.MoveNext(), 1);
    EXPECT_EQ(access.MoveNext(), 0); // past the last row
    EXPECT_EQ(access.MoveNext(), 0);
    // Two failed steps past the end still need only one step back to reach 乙.
    EXPECT_EQ(access.MovePrevious(), 1);
    access.GetFieldText("新郎姓名", text);
    EXPECT_EQ(text, "乙");

    // An empty result has a count of 0, and neither move succeeds.
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 WHERE 编号 = ?", {"99"}), 1);
    EXPECT_EQ(access.GetRecordCount(), 0);
    EXPECT_EQ(access.MoveNext(), 0);
    EXPECT_EQ(access.MovePrevious(), 0);
    EXPECT_TRUE(log.errors.isEmpty());
}

// Texts are read like C's atol: leading spaces are skipped, then an optional sign, then digits up
// to the first other character, and 0 when no digit follows. So "  42abc" gives 42, while "-" and
// "" give 0.
TEST_P(EngineTest, GetFieldIntReadsLikeAtol) {
    ASSERT_EQ(Open(), 1);
    const QStringList texts = {"00", "-", "", "  42abc", "-7", "800"};
    const long expected[] = {0, 0, 0, 42, -7, 800};
    for (int i = 0; i < texts.size(); ++i) {
        // The parameter comes back as column v, so the text reaches GetFieldInt as given; each
        // pass opens a new recordset.
        ASSERT_EQ(access.OpenRecordset("SELECT ? AS v", {texts[i]}), 1);
        EXPECT_EQ(access.GetFieldInt("v"), expected[i]) << texts[i].toStdString();
    }
}

// After Close every read, move and write returns 0 and touches nothing, and closing logs no error.
TEST_P(EngineTest, ReadsAfterCloseReturnZeroAndLeaveTheBuffer) {
    AddRecords({"甲"});
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    EXPECT_EQ(access.Close(), 1);
    EXPECT_EQ(access.RecordsetOpen(), 0);
    QString text = "unchanged";
    // A failed GetFieldText leaves its buffer as it was, so "unchanged" must survive.
    EXPECT_EQ(access.GetFieldText("新郎姓名", text), 0);
    EXPECT_EQ(text, "unchanged");
    // 0 is the failure value here, the same value a field holding 0 would give.
    EXPECT_EQ(access.GetFieldInt("编号"), 0);
    EXPECT_EQ(access.MoveNext(), 0);
    EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {"x"}), 0);
    EXPECT_EQ(access.UpdateRecord({"新郎姓名"}, {"x"}), 0);
    EXPECT_TRUE(log.errors.isEmpty());
}

// Deletes, updates and adds each reach their row by its key, as db shows afterwards.
TEST_P(EngineTest, WritesReachTheDataByKey) {
    AddRecords({"甲", "乙", "丙"});
    ASSERT_EQ(Open(), 1);
    // Removes only 乙; the others keep 编号 1 and 3.
    EXPECT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {"2"}), 1);
    EXPECT_EQ(Grooms(), (QStringList{"甲", "丙"}));

    // Descending, so the current row is 丙, the one the update rewrites.
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号 DESC"), 1);
    // The text "0800" given for 套系金额 reads back as 800.
    EXPECT_EQ(access.UpdateRecord({"新郎姓名", "套系金额"}, {"丁", "0800"}), 1);
    QString text;
    access.GetFieldText("套系金额", text);
    EXPECT_EQ(text, "800"); // the row reads back as stored
    EXPECT_EQ(Grooms(), (QStringList{"甲", "丁"}));

    ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
    // Adding to a TOP 1 recordset appends the new row to it. The count goes from 1 to 2 and the
    // cursor stays on the new row, the last one, so MoveNext fails and MovePrevious succeeds.
    ASSERT_EQ(access.AddNewRecord({"小姐名字", "套系名称"}, {"王小姐", "经典套系"}), 1);
    EXPECT_EQ(access.GetRecordCount(), 2);
    EXPECT_EQ(access.MoveNext(), 0);
    EXPECT_EQ(access.MovePrevious(), 1);
    // The new key is 4, after 3; the deleted 2 is not reused, as the keys 1, 3, 4 below show.
    EXPECT_EQ(access.GetFieldInt("编号"), 4);
    access.GetFieldText("新郎姓名", text);
    EXPECT_EQ(text, "-"); // the defaults, read back
    EXPECT_EQ(db.Column(kSelectAll, "编号"), (QStringList{"1", "3", "4"}));

    // Tables without a key column of their own are written by their row's key too.
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 系统设置"), 1);
    // 系统设置 has no key column of its own, yet its one row is found and rewritten.
    EXPECT_EQ(access.UpdateRecord({"每行打印条数"}, {"3"}), 1);
    EXPECT_EQ(db.Column("SELECT * FROM 系统设置", "每行打印条数"), QStringList{"3"});
    EXPECT_TRUE(log.errors.isEmpty());
}

// A field is found by its name whatever order the fields are read in from row to row, in any
// case of its Latin letters, and after a name that is not there.
TEST_P(EngineTest, FieldsAreFoundByNameInAnyOrder) {
    // Each row's vip is the groom plus "v" and its 生日 the groom plus "s", so every value read
    // shows both its row and its column.
    for (const QString groom : {"甲", "乙", "丙"})
        db.AddRecord({"新郎姓名", "vip", "生日"}, {groom, groom + "v", groom + "s"});
    ASSERT_EQ(Open(), 1);
    // The second order changes case and position. The third reads a missing name first, so a
    // failed lookup must not disturb the names read after it.
    const QList<QStringList> orders = {
        {"新郎姓名", "vip", "生日"}, {"生日", "新郎姓名", "VIP"}, {"Vip", "没有这列", "新郎姓名", "生日"}};
    for (const QStringList& order : orders) {
        ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
        for (const QString groom : {"甲", "乙", "丙"}) {
            for (const QString& name : order) {
                QString text;
                const int found = access.GetFieldText(name, text);
                // A missing name returns 0, and the loop moves on to the next name.
                if (name == "没有这列") {
                    EXPECT_EQ(found, 0);
                    continue;
                }
                ASSERT_EQ(found, 1) << name.toStdString();
                // vip in any case expects "v", 生日 expects "s", and 新郎姓名 expects the groom alone.
                const QString suffix = name.compare("vip", Qt::CaseInsensitive) == 0 ? "v"
                                       : name == "生日"                              ? "s"
                                                                                     : "";
                EXPECT_EQ(text, groom + suffix) << name.toStdString();
            }
            // One move per groom, so each groom's names are read on that groom's row.
            access.MoveNext();
        }
    }
}

// Each failing call returns 0 and is reported exactly once as an Operation error with a reason,
// which LastError repeats. The data and the connection stay as they were.
TEST_P(EngineTest, EngineErrorsAreReportedOnceAndNotDone) {
    AddRecords({"甲"});
    ASSERT_EQ(Open(), 1);
    // Clears the log after each check, so the next failure is counted from zero.
    const auto expectOneReport = [&](int result) {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_EQ(log.errors[0].kind, DbError::Kind::Operation);
        EXPECT_FALSE(log.errors[0].reason.isEmpty());
        EXPECT_EQ(access.LastError(), log.errors[0]);
        log.errors.clear();
    };
    // The table does not exist; afterwards no recordset is open.
    expectOneReport(access.OpenRecordset("SELECT * FROM 不存在"));
    EXPECT_EQ(access.RecordsetOpen(), 0);
    expectOneReport(access.Execute("DELETE FROM 列表 WHERE 没有这列 = ?", {"1"}));
    // A statement the dialect refuses is reported the same way as an engine's error.
    expectOneReport(access.Execute("DELET 列表"));
    // The statement takes one parameter and none is given.
    expectOneReport(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {}));
    // A recordset is opened again, so the field and write failures below happen on a live row.
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    QString text;
    expectOneReport(access.GetFieldText("没有这列", text));
    expectOneReport(access.UpdateRecord({"没有这列"}, {"x"}));
    expectOneReport(access.AddNewRecord({"没有这列"}, {"x"}));
    // Steps past the only row, so the next read has no row.
    access.MoveNext();
    expectOneReport(access.GetFieldText("新郎姓名", text)); // past the last row
    // None of the failed writes changed the stored record.
    EXPECT_EQ(Grooms(), QStringList{"甲"});
    EXPECT_EQ(access.DbOpen(), 1); // the connection stays usable
    EXPECT_EQ(access.OpenRecordset(kSelectAll), 1);
}

// Each statement of the program's dialect finds the same records on both engines.
TEST_P(EngineTest, TheDialectMeansTheSameOnBothEngines) {
    // Grooms that test Latin case folding, accented letters, % and _ as plain characters, a
    // backslash, a quote and Chinese.
    const QStringList grooms = {"Zhang Wei", "zhang li", "ÉMILE", "émile", "a%b",
                                "a_b",       "a\\b",     "王'伟", "张伟"};
    // Every groom gets the same 拍摄时间 and 生日 before two rows are changed below.
    for (const QString& groom : grooms)
        db.AddRecord({"新郎姓名", "拍摄时间", "生日"}, {groom, "2005-3-15", "3-15"});
    // Only 张伟 gets a two-digit year and a short month-day. The cdate and monthday cases below find
    // it, so both engines read these values as falling within 2005-12-01 to 2005-12-31 and as
    // 12-01.
    db.Exec("UPDATE 列表 SET 拍摄时间 = ?, 生日 = ? WHERE 新郎姓名 = ?", {"05-12-01", "12-1", "张伟"});
    // February 30 is no date. Only this row matches cdate(拍摄时间) IS NULL, while the other rows'
    // "2005-3-15" reads as a date.
    db.Exec("UPDATE 列表 SET 拍摄时间 = ? WHERE 新郎姓名 = ?", {"2005-2-30", "王'伟"});
    struct Case {
        const char* statement;
        QStringList params;
        QStringList found;
    };
    // Each case lists the grooms found, in 编号 order. In the a_b case the _ matches any one
    // character, so a%b and a\b are found too. "007" finds nobody, while >= 0 finds every groom.
    const Case cases[] = {
        {"SELECT * FROM 列表 WHERE 新郎姓名 LIKE ?", {"%ZHANG%"}, {"Zhang Wei", "zhang li"}},
        // Only Latin letters fold; other letters are compared as they are.
        {"SELECT * FROM 列表 WHERE 新郎姓名 LIKE ?", {"%émile%"}, {"émile"}},
        {"SELECT * FROM 列表 WHERE 新郎姓名 LIKE ?", {"a_b"}, {"a%b", "a_b", "a\\b"}},
        // No escape character: a backslash is a character like any other.
        {"SELECT * FROM 列表 WHERE 新郎姓名 LIKE ?", {"a\\b"}, {"a\\b"}},
        {"SELECT * FROM 列表 WHERE 新郎姓名 = ?", {"王'伟"}, {"王'伟"}},
        {"SELECT * FROM 列表 WHERE 新郎姓名 = 'Zhang Wei' OR 新郎姓名 LIKE '%li'",
         {},
         {"Zhang Wei", "zhang li"}},
        {"SELECT TOP 2 * FROM 列表 ORDER BY 编号", {}, {"Zhang Wei", "zhang li"}},
        {"SELECT * FROM 列表 WHERE true AND 新郎姓名 LIKE ?", {"张%"}, {"张伟"}},
        {"SELECT * FROM 列表 WHERE cdate(拍摄时间) BETWEEN cdate(?) AND cdate(?)",
         {"2005-12-01", "2005-12-31"},
         {"张伟"}},
        {"SELECT * FROM 列表 WHERE monthday(生日) = monthday(?)", {"12-01"}, {"张伟"}},
        {"SELECT * FROM 列表 WHERE cdate(拍摄时间) IS NULL", {}, {"王'伟"}},
        {"SELECT * FROM 列表 WHERE 套系金额 = ?", {"007"}, {}},
        {"SELECT * FROM 列表 WHERE 套系金额 >= ?", {"0"}, grooms},
    };
    // A case without ORDER gets ORDER BY 编号 appended, so the found lists compare in the order the
    // grooms were added.
    for (const Case& c : cases)
        EXPECT_EQ(db.Column(QString::fromUtf8(c.statement) +
                                (QString(c.statement).contains("ORDER") ? "" : " ORDER BY 编号"),
                            "新郎姓名", c.params),
                  c.found)
            << c.statement;
    // Texts sort by their bytes on both engines.
    EXPECT_EQ(db.Column("SELECT * FROM 列表 WHERE 新郎姓名 LIKE ? ORDER BY 新郎姓名", "新郎姓名", {"%e%"}),
              (QStringList{"Zhang Wei", "ÉMILE", "émile"}));
}

// A save made against an older version of a record is refused without a word, so the caller can
// let the user choose; the stored record keeps the other desk's change. A single desk's file has
// no other desk.
TEST_P(EngineTest, ASaveAgainstAnOlderVersionIsAConflict) {
    AddRecords({"甲"});
    // A second CAccessDb on the same source stands for another desk.
    CAccessDb otherDesk;
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(otherDesk.Open(db.Source()), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    // The version of 甲 as access read it, before the other desk saves.
    const qint64 version = access.GetRecordVersion();
    ASSERT_EQ(otherDesk.OpenRecordset(kSelectAll), 1);
    // The other desk saves first, so access now holds an older version.
    ASSERT_EQ(otherDesk.UpdateRecord({"新郎姓名"}, {"乙"}), 1);

    const bool shared = GetParam() == Engine::Server;
    // On the server the save is refused and returns 0; on the file it goes through, and both
    // desks' changes stand.
    EXPECT_EQ(access.UpdateRecord({"新娘姓名"}, {"丙"}), shared ? 0 : 1);
    // UpdateConflict is set only by the server's refusal.
    EXPECT_EQ(access.UpdateConflict(), shared);
    // A conflict is not logged as an error.
    EXPECT_TRUE(log.errors.isEmpty());
    EXPECT_EQ(db.Column(kSelectAll, "新郎姓名"), QStringList{"乙"});
    // Where the save was refused, 新娘姓名 keeps its default "-".
    EXPECT_EQ(db.Column(kSelectAll, "新娘姓名"), QStringList{shared ? "-" : "丙"});
    if (!shared)
        return;
    // The other desk's save gave the record a higher version.
    EXPECT_GT(otherDesk.GetRecordVersion(), version);
    // Read again, the record saves.
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);
    // Reading again gives access the version the other desk left.
    EXPECT_EQ(access.GetRecordVersion(), otherDesk.GetRecordVersion());
    EXPECT_EQ(access.UpdateRecord({"新娘姓名"}, {"丙"}), 1);
    EXPECT_EQ(db.Column(kSelectAll, "新娘姓名"), QStringList{"丙"});
}

// A server that goes away in the middle of the work: the save fails with a clear message and
// writes nothing; once the server is back, the same connection saves again.
TEST(ServerEngine, AServerThatGoesAwayFailsTheSaveAndNothingIsHalfWritten) {
    // The test gets a server of its own, so it can stop and start it; without one the test is
    // skipped.
    const auto server = PgPrivateServer::Start();
    if (!server)
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    // The database is set up on that server.
    EngineDatabase db(Engine::Server, server.get());
    db.AddRecord({"新郎姓名"}, {"甲"});
    CAccessDb access;
    DbErrorLog log(access);
    ASSERT_EQ(access.Open(db.Source()), 1);
    ASSERT_EQ(access.OpenRecordset(kSelectAll), 1);

    // The server is stopped after the recordset is open, so the save meets a lost connection.
    ASSERT_TRUE(server->StopServer());
    EXPECT_EQ(access.UpdateRecord({"新郎姓名", "新娘姓名"}, {"乙", "丙"}), 0);
    // A lost server is an Operation error, logged once, not a conflict.
    EXPECT_FALSE(access.UpdateConflict());
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_EQ(log.errors[0].kind, DbError::Kind::Operation);

    ASSERT_TRUE(server->StartServer());
    // After the restart neither field has changed: the save of two fields wrote neither of them.
    EXPECT_EQ(db.Column(kSelectAll, "新郎姓名"), QStringList{"甲"});
    EXPECT_EQ(db.Column(kSelectAll, "新娘姓名"), QStringList{"-"});
    // The same access saves without reopening, and no further error is logged.
    EXPECT_EQ(access.UpdateRecord({"新郎姓名", "新娘姓名"}, {"乙", "丙"}), 1);
    EXPECT_EQ(log.errors.size(), 1);
    EXPECT_EQ(db.Column(kSelectAll, "新娘姓名"), QStringList{"丙"});
}

} // namespace
