#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "support/DbErrorLog.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

TEST(Schema, ANewRecordReadsItsDefaultsAsText) {
    TestDatabase db;
    CAccessDb access;
    DbErrorLog log(access);
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
    ASSERT_EQ(access.AddNewRecord({"小姐名字", "套系名称"}, {"王小姐", "经典套系"}), 1);
    const QStringList expected = {"-", "-",        "-", "-", "00-00-00", "00-00-00", "王小姐",   "00-00",
                                  "0", "经典套系", "-", "1", "0",        "",         "00-00-00", ""};
    QStringList values;
    for (const QString& column : CustomerTable::ColumnNames()) {
        QString text;
        EXPECT_EQ(access.GetFieldText(column, text), 1) << column.toStdString();
        values.append(text);
    }
    EXPECT_EQ(values, expected);
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST(Schema, ShootDatesCompareAsDatesAndBadDatesFallOutside) {
    TestDatabase db;
    for (const char* date : {"2005-10-7", "2005-10-07", "2005-9-30", "2005-00-00", "00-00-00", "2005-2-30"})
        db.AddRecord(db.DbPath(), {"拍摄时间"}, {QString::fromUtf8(date)});
    CAccessDb access;
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 WHERE cdate(拍摄时间) >= cdate(?) AND "
                                   "cdate(拍摄时间) <= cdate(?) ORDER BY 编号",
                                   {"2005-10-1", "2005-12-31"}),
              1);
    QStringList found;
    for (int i = 0; i < access.GetRecordCount(); ++i, access.MoveNext()) {
        QString text;
        access.GetFieldText("拍摄时间", text);
        found.append(text);
    }
    EXPECT_EQ(found, (QStringList{"2005-10-7", "2005-10-07"}));
}
