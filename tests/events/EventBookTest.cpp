// The events tab's data on both engines: the records' events read from 列表, lunar birthdays,
// done marks and follow-up rules stored beside the records.
#include "events/core/EventBook.h"
#include "db/AccessDb.h"
#include "db/core/SideTables.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace SideTables;

// Runs on both engines. On the file engine the database is copied to a mirror set on access, so
// side-table writes must reach both copies, which Rows compares.
class EventBookTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        if (GetParam() == Engine::File) {
            db.Files().CopyToMirror();
            access.SetMirrorPath(db.Files().MirrorPath());
        }
        ASSERT_EQ(access.Open(db.Source()), 1);
    }

    // Adds a record with the given date texts and the phone "电话" followed by the groom's name, and
    // returns its 编号.
    QString Add(const QString& groom, const QString& wedding, const QString& shoot, const QString& birthday,
                const QString& appointment) {
        return db.AddRecord({"新郎姓名", "新娘姓名", "联系电话", "佳期", "拍摄时间", "生日", "预约时间"},
                            {groom, "-", "电话" + groom, wedding, shoot, birthday, appointment});
    }

    // "日期 事件 新郎 电话 [完成人]" of each listed event.
    QStringList Listed(QDate today, int days) {
        // Read fills events with what falls from today over the given number of days; each line
        // joins the day, event name, groom, phone and the user of any done mark.
        EXPECT_TRUE(book.Read(today, days, events)) << book.LastError().toStdString();
        QStringList lines;
        for (const ListedEvent& listed : events)
            lines << QStringList{listed.event.occurrence.date.toString("MM-dd"), listed.event.name,
                                 listed.event.groom, listed.event.phone, listed.done ? listed.done->user : ""}
                         .join(' ')
                         .trimmed();
        return lines;
    }

    const UpcomingEvent& EventNamed(const QString& name) {
        for (const ListedEvent& listed : events)
            if (listed.event.name == name)
                return listed.event;
        // Throwing stops the test instead of handing back a reference to nothing.
        throw std::runtime_error("no event " + name.toStdString());
    }

    // The rows of a side table, on the database and (on a file) on its mirror alike.
    QStringList Rows(const QString& table, const QString& column) {
        // The table and column names are pasted into the statement; only the fixture's side-table
        // constants are passed here.
        const QString sql = "SELECT " + column + " FROM " + table;
        QStringList rows = db.Column(sql, column);
        rows.sort();
        if (GetParam() == Engine::File) {
            QStringList mirrored = db.Files().Column(db.Files().MirrorPath(), sql, column);
            mirrored.sort();
            EXPECT_EQ(mirrored, rows);
        }
        return rows;
    }

    EngineDatabase db{GetParam()};
    CAccessDb access;
    EventBook book{access};
    std::vector<ListedEvent> events;
};

TEST_P(EventBookTest, ListsEveryKindByDayWithTheCouplesPhone) {
    // Over 05-01 to 05-07: 甲's wedding gives 佳期 on 05-03, and the zero forms give nothing. 乙's
    // 2025 wedding gives 1周年 on 05-02, the 04-20 shoot gives 选片 fourteen days later on 05-04, the
    // birthday falls on 05-07 and the appointment on 05-01. 丙's partial dates give nothing.
    Add("甲", "2026-5-3", "00-00-00", "00-00", "00-00-00");
    Add("乙", "2025-5-2", "2026-4-20", "5-7", "2026-5-1");
    Add("丙", "2026-05-00", "2026-00-02", "5-00", "-");
    EXPECT_EQ(Listed(QDate(2026, 5, 1), 7),
              (QStringList{"05-01 预约 乙 电话乙", "05-02 1周年 乙 电话乙", "05-03 佳期 甲 电话甲",
                           "05-04 选片 乙 电话乙", "05-07 生日 乙 电话乙"}));
}

TEST_P(EventBookTest, LunarBirthdayIsKeptOnItsSolarDayOnceMarked) {
    const QString id = Add("丁", "-", "-", "1-1", "-");
    // Unmarked, the 1-1 birthday is read as 01-01, which lies outside 01-26 to 02-01.
    EXPECT_EQ(Listed(QDate(2025, 1, 26), 7), QStringList{});
    ASSERT_TRUE(EventMarks::WriteLunar(access, id.toLongLong(), true));
    EXPECT_EQ(Rows(kLunarBirthdays, kLunarId), QStringList{id});
    EXPECT_EQ(Listed(QDate(2025, 1, 26), 7), QStringList{"01-29 农历生日 丁 电话丁"});
    ASSERT_TRUE(EventMarks::WriteLunar(access, id.toLongLong(), false));
    EXPECT_EQ(Rows(kLunarBirthdays, kLunarId), QStringList{});
    // Without the mark, the solar 01-01 is listed again, in a window that runs across the year's
    // end.
    EXPECT_EQ(Listed(QDate(2025, 12, 28), 7), QStringList{"01-01 生日 丁 电话丁"});
}

TEST_P(EventBookTest, DoneMarkBelongsToOneEventOfOneRecordOnOneDay) {
    Add("戊", "2024-5-3", "2026-5-3", "-", "-");
    Add("己", "2024-5-3", "-", "-", "-");
    // 戊's shoot and second anniversary and 己's second anniversary all fall on 05-03.
    ASSERT_EQ(Listed(QDate(2026, 5, 1), 7).size(), 3);
    const UpcomingEvent shoot = EventNamed("拍摄");
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 30));
    ASSERT_TRUE(book.MarkDone(shoot, {"admin", at}));
    // Only the shoot carries the mark; the anniversary of the same record on the same day stays
    // unmarked.
    EXPECT_EQ(Listed(QDate(2026, 5, 1), 7),
              (QStringList{"05-03 拍摄 戊 电话戊 admin", "05-03 2周年 戊 电话戊", "05-03 2周年 己 电话己"}));
    EXPECT_EQ(events[0].done->at, at);
    EXPECT_EQ(Rows(kDoneEvents, kDoneUser), QStringList{"admin"});
    // Marked twice, kept once.
    ASSERT_TRUE(book.MarkDone(shoot, {"小王", at}));
    EXPECT_EQ(Rows(kDoneEvents, kDoneUser), QStringList{"小王"});
    ASSERT_TRUE(book.ClearDone(shoot));
    EXPECT_EQ(Rows(kDoneEvents, kDoneUser), QStringList{});
}

TEST_P(EventBookTest, FollowUpsAreTheStudiosRulesOrTheDefaults) {
    Add("庚", "-", "2026-4-1", "-", "-");
    // The defaults give 选片 fourteen days after the 04-01 shoot and 取件 forty-five days after it, on
    // 05-16, which lies within 04-15 plus 45 days.
    EXPECT_EQ(Listed(QDate(2026, 4, 15), 45), (QStringList{"04-15 选片 庚 电话庚", "05-16 取件 庚 电话庚"}));
    ASSERT_TRUE(EventMarks::WriteFollowUps(access, {{"回访", 30}, {"精修确认", 20}}));
    EXPECT_EQ(Rows(kFollowUps, kFollowUpName), (QStringList{"回访", "精修确认"}));
    // The studio's rules replace the defaults: 20 days after the shoot gives 04-21 and 30 days
    // gives 05-01.
    EXPECT_EQ(Listed(QDate(2026, 4, 15), 45),
              (QStringList{"04-21 精修确认 庚 电话庚", "05-01 回访 庚 电话庚"}));
    ASSERT_TRUE(EventMarks::WriteFollowUps(access, {}));
    // An empty rule list brings the defaults back, so 选片 on 04-15 is the only event in a one-day
    // window.
    EXPECT_EQ(Listed(QDate(2026, 4, 15), 1), QStringList{"04-15 选片 庚 电话庚"});
}

TEST_P(EventBookTest, TextsInMarksAreBoundNotPasted) {
    const QString id = Add("辛", "-", "2026-5-1", "-", "-");
    // The rule name holds a quote and statement text. It must come back as written, and 列表 must
    // still hold its one record.
    ASSERT_TRUE(EventMarks::WriteFollowUps(access, {{"x'); DELETE FROM 列表; --", 1}}));
    ASSERT_EQ(Listed(QDate(2026, 5, 2), 1), QStringList{"05-02 x'); DELETE FROM 列表; -- 辛 电话辛"});
    ASSERT_TRUE(book.MarkDone(events[0].event, {"o'brien", QDateTime::currentDateTime()}));
    EXPECT_EQ(Rows(kDoneEvents, kDoneUser), QStringList{"o'brien"});
    EXPECT_EQ(db.Column("SELECT 编号 FROM 列表", "编号"), QStringList{id});
}

INSTANTIATE_TEST_SUITE_P(Engines, EventBookTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

} // namespace
