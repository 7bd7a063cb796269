// Putting back a field or a whole record from its history, and bringing deleted records back
// from the trash, through the windows the user has, on both engines; checked where the data lives.
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "history/EntryTable.h"
#include "history/HistoryDlg.h"
#include "history/RecordHistory.h"
#include "history/Trash.h"
#include "history/TrashDlg.h"
#include "history/core/ChangeRecorder.h"
#include "support/DbErrorLog.h"
#include "support/EngineDatabase.h"
#include "support/HistoryRows.h"
#include "support/MessageRecorder.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// One record by its number, bound to a single parameter.
const QString kById = "SELECT * FROM 列表 WHERE 编号 = ?";

// Each test runs once on the file engine and once on the server engine.
class PutBackTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        id = db.AddRecord({"新郎姓名", "新娘姓名", "联系电话"}, {"张伟", "李娜", "0571-1234"});
        other = db.AddRecord({"新郎姓名", "新娘姓名"}, {"王强", "赵敏"});
        // For the file engine the data file is copied to its mirror before Open, so both copies
        // start the same.
        if (GetParam() == Engine::File) {
            db.Files().CopyToMirror();
            access.SetMirrorPath(db.Files().MirrorPath());
        }
        ASSERT_EQ(access.Open(db.Source()), 1);
        // The author and role are written into each history row, as 295 and 296 read them back.
        access.History().SetAuthor("anna", "前台");
    }
    void Update(const QString& record, const QStringList& names, const QStringList& values) {
        // Opens a recordset of just this record, then changes only the named fields. A failed
        // ASSERT leaves only this helper.
        ASSERT_EQ(access.OpenRecordset(kById, {record}), 1);
        ASSERT_EQ(access.UpdateRecord(names, values), 1);
    }
    // A field of the record in every copy of the data (the file and its mirror, or the server).
    QStringList Stored(const QString& record, const QString& field) const {
        const QList<QList<QStringList>> copies =
            CopiesOf(db, GetParam(), CustomerTable::kTable, {CustomerTable::kIdColumn, field},
                     CustomerTable::kIdColumn);
        QStringList values;
        for (const QList<QStringList>& copy : copies)
            for (const QStringList& row : copy)
                if (row[0] == record)
                    values.append(row[1]);
        return values;
    }
    QStringList Everywhere(const QString& value) const {
        // The file engine has two copies, the file and its mirror, so the value is expected twice.
        // The server has one.
        return GetParam() == Engine::File ? QStringList{value, value} : QStringList{value};
    }
    // Selects the history window's row of `field` changed to `newText` and clicks `button`.
    static void Click(CHistoryDlg& window, const QString& field, const QString& newText, const char* button) {
        EntryTable* table = window.Entries();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 4)->text() == field && table->item(r, 6)->text() == newText) {
                table->selectRow(r);
                QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no row of " << field.toStdString() << " -> " << newText.toStdString();
    }

    EngineDatabase db{GetParam()};
    CAccessDb access;
    // Declared after `access`, which it takes by reference.
    DbErrorLog log{access};
    MessageRecorder messages;
    QString id;
    QString other;
};

INSTANTIATE_TEST_SUITE_P(Engines, PutBackTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

TEST_P(PutBackTest, TheHistoryWindowListsNewestFirstAndPutsBackAField) {
    Update(id, {"新郎姓名", "联系电话"}, {"张伟伟", "138 0000"});
    Update(id, {"新郎姓名"}, {"张三"});
    Update(other, {"新郎姓名"}, {"王五"});

    CHistoryDlg window(&access, id.toLongLong());
    EntryTable* table = window.Entries();
    // The first update changed two fields and writes a row for each. With the second, that gives
    // three rows; the edit of `other` is not shown.
    ASSERT_EQ(table->rowCount(), 3) << "only this record's changes";
    EXPECT_EQ(table->item(0, 6)->text(), "张三");
    EXPECT_EQ(table->item(0, 4)->text(), "先生姓名") << "fields by their captions";
    EXPECT_EQ(table->item(0, 1)->text(), "anna");
    EXPECT_EQ(table->item(0, 2)->text(), "前台");

    QSignalSpy putBack(&window, &CHistoryDlg::RecordPutBack);
    // The phone goes back to its value before that change, 0571-1234. It does not return to any
    // later value.
    Click(window, "联系电话", "138 0000", "m_buttonPutBackField");
    EXPECT_EQ(Stored(id, "联系电话"), Everywhere("0571-1234"));
    EXPECT_EQ(Stored(id, "新郎姓名"), Everywhere("张三")) << "the other fields stay";
    EXPECT_EQ(putBack.count(), 1);
    // Putting back is itself a change with its own row, at the top.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 3)->text(), "恢复");
    // The put-back row's old value is the one replaced (138 0000) and its new value is the one
    // restored.
    EXPECT_EQ(table->item(0, 5)->text(), "138 0000");
    EXPECT_EQ(table->item(0, 6)->text(), "0571-1234");
    EXPECT_TRUE(log.errors.isEmpty());
}

// An import records an added record in one row that names no field: there is no field to put
// back, and nothing reaches the database.
TEST_P(PutBackTest, AnImportsRowOffersNoFieldToPutBack) {
    CustomerBatch batch;
    batch.action = HistoryActions::kImport;
    QStringList values;
    for (const QString& column : CustomerTable::StoredColumnNames())
        values.append(column == "套系金额" || column == "前后期消费总额" ? "0" : "-");
    batch.inserts.push_back(values);
    std::vector<std::int64_t> added;
    ASSERT_EQ(access.WriteBatch(batch, &added), 1);
    ASSERT_EQ(added.size(), 1u);
    Update(QString::number(added[0]), {"新郎姓名"}, {"张三"});

    CHistoryDlg window(&access, added[0]);
    EntryTable* table = window.Entries();
    // The groom edit is row 0, newest first. The import is row 1.
    ASSERT_EQ(table->rowCount(), 2);
    auto* putBackField = window.findChild<QPushButton*>("m_buttonPutBackField");
    table->selectRow(0);
    EXPECT_TRUE(putBackField->isEnabled()) << "the edit names its field";
    table->selectRow(1);
    ASSERT_EQ(table->item(1, 3)->text(), HistoryActions::kImport);
    EXPECT_FALSE(putBackField->isEnabled());
    // The click is invoked even though the button is disabled. Nothing may be written and no error
    // logged: the groom stays 张三.
    QMetaObject::invokeMethod(putBackField, &QPushButton::click);
    EXPECT_TRUE(log.errors.isEmpty());
    EXPECT_EQ(Stored(QString::number(added[0]), "新郎姓名"), Everywhere("张三"));
}

TEST_P(PutBackTest, TheWholeRecordGoesBackToBeforeTheChosenChange) {
    Update(id, {"新郎姓名", "联系电话"}, {"张伟伟", "138 0000"});
    Update(id, {"新娘姓名"}, {"李娜娜"});
    Update(id, {"新郎姓名", "家庭地址"}, {"张三", "杭州"});

    CHistoryDlg window(&access, id.toLongLong());
    // The first change (its two fields together) and everything after it undone.
    Click(window, "先生姓名", "张伟伟", "m_buttonPutBackRecord");
    EXPECT_EQ(Stored(id, "新郎姓名"), Everywhere("张伟"));
    EXPECT_EQ(Stored(id, "联系电话"), Everywhere("0571-1234"));
    EXPECT_EQ(Stored(id, "新娘姓名"), Everywhere("李娜"));
    // Neither record was given an address, so `other` shows the value the record had before 杭州.
    EXPECT_EQ(Stored(id, "家庭地址"), Everywhere(db.Column(kById, "家庭地址", {other}).value(0)))
        << "the default the record had";

    // The put-back is one step that can itself be put back.
    QList<HistoryEntry> entries;
    ASSERT_TRUE(RecordHistory::Read(access, id.toLongLong(), entries));
    ASSERT_EQ(entries.first().action, "恢复");
    // The put-back changed four fields: groom, phone, bride and address. Putting back the state
    // before it restores all four.
    EXPECT_EQ(RecordHistory::BeforeChange(entries, 0).values.size(), 4);
    ASSERT_EQ(RecordHistory::PutBack(access, id.toLongLong(), RecordHistory::BeforeChange(entries, 0)), 1);
    EXPECT_EQ(Stored(id, "新郎姓名"), Everywhere("张三"));
    EXPECT_EQ(Stored(id, "家庭地址"), Everywhere("杭州"));
}

TEST_P(PutBackTest, ADeletedRecordIsPutBackFromTheTrashNotTheHistory) {
    Update(id, {"新郎姓名"}, {"张伟伟"});
    // The window is opened before the delete, so its rows are still there to click.
    CHistoryDlg window(&access, id.toLongLong());
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {id}), 1);
    Click(window, "先生姓名", "张伟伟", "m_buttonPutBackField");
    EXPECT_EQ(messages.Texts(), QStringList{"这条记录已被删除，请在回收站中恢复。"});
    // Nothing was written back to any copy.
    EXPECT_TRUE(Stored(id, "新郎姓名").isEmpty());
}

TEST_P(PutBackTest, TheTrashWindowBringsARecordBackUnderItsNumber) {
    Update(id, {"家庭地址"}, {"杭州市西湖区"});
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {other}), 1);
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {id}), 1);

    CTrashDlg window(&access);
    EntryTable* table = window.Entries();
    ASSERT_EQ(table->rowCount(), 2);
    // `id` was deleted after `other`, so it comes first. Column 0 is the number, 1 the groom, 6
    // the author.
    EXPECT_EQ(table->item(0, 0)->text(), id) << "newest first";
    EXPECT_EQ(table->item(0, 1)->text(), "张伟");
    EXPECT_EQ(table->item(0, 6)->text(), "anna");
    QSignalSpy back(&window, &CTrashDlg::RecordBroughtBack);
    table->selectRow(0);
    QTest::mouseClick(window.findChild<QPushButton*>("m_buttonBringBack"), Qt::LeftButton);

    // The record comes back whole, with the edit made before the delete and the untouched phone.
    EXPECT_EQ(Stored(id, "家庭地址"), Everywhere("杭州市西湖区"));
    EXPECT_EQ(Stored(id, "联系电话"), Everywhere("0571-1234"));
    EXPECT_TRUE(Stored(other, "新郎姓名").isEmpty());
    ASSERT_EQ(back.count(), 1);
    // The signal carries the record's number.
    EXPECT_EQ(back[0][0].toString(), id);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), other);
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_P(PutBackTest, EmptyingTheTrashAsksFirst) {
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {other}), 1);
    CTrashDlg window(&access);
    auto* empty = window.findChild<QPushButton*>("m_buttonEmpty");

    // The first click's confirmation is answered with Cancel, and the one trashed row stays.
    messages.replies = {MessageReply::Cancel};
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{"是否清空回收站？其中的记录将永久删除。"});
    EXPECT_EQ(CopiesOf(db, GetParam(), TrashTable::kTable, {CustomerTable::kIdColumn}, TrashTable::kKey)
                  .first()
                  .size(),
              1);

    // No Cancel is scripted for the second click, and every copy of the trash ends up empty.
    QTest::mouseClick(empty, Qt::LeftButton);
    for (const auto& copy :
         CopiesOf(db, GetParam(), TrashTable::kTable, {CustomerTable::kIdColumn}, TrashTable::kKey))
        EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(window.Entries()->rowCount(), 0);
}

// What leaves the trash at start-up: whatever was deleted longer ago than the days kept, by the
// clock the caller gives.
TEST_P(PutBackTest, TheTrashKeepsRecordsForTheDaysSet) {
    struct Deleted {
        const char* at;
        bool kept;
    };
    // The cutoff is 2026-03-08 10:00 minus 90 days: 2025-12-08 10:00. A record deleted exactly
    // then is kept; one second earlier, it goes.
    const Deleted deleted[] = {{"2026-03-08 09:00:00", true},
                               {"2025-12-09 10:00:00", true},
                               {"2025-12-08 10:00:00", true},
                               {"2025-12-08 09:59:59", false},
                               {"2025-01-01 00:00:00", false}};
    QStringList kept;
    for (const Deleted& d : deleted) {
        // Each record's groom name is its deletion time, which makes a wrong survivor easy to
        // read.
        const QString record = db.AddRecord({"新郎姓名"}, {QString::fromUtf8(d.at)});
        access.History().SetClock([&] { return QDateTime::fromString(d.at, SideTables::kTimeFormat); });
        ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = ?", {record}), 1);
        if (d.kept)
            kept.prepend(record);
    }
    ASSERT_TRUE(Trash::Expire(access, QDateTime(QDate(2026, 3, 8), QTime(10, 0)), 90));
    QList<TrashEntry> entries;
    ASSERT_TRUE(Trash::Read(access, entries));
    QStringList left;
    for (const TrashEntry& entry : entries)
        left.append(QString::number(entry.record));
    EXPECT_EQ(left, kept);
    // On the file engine the mirror's trash must have lost the same rows.
    if (GetParam() == Engine::File) {
        EXPECT_EQ(db.Files().Column(db.Files().MirrorPath(), "SELECT count(*) AS n FROM 回收站", "n"),
                  QStringList{QString::number(kept.size())});
    }
}

} // namespace
