// Many rows added at once on both engines (the server in as few statements as its parameters
// allow): every row arrives, and the keys returned are the rows' own, in their order.
#include "db/DataSourceOpen.h"
#include "db/core/CustomerTable.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

class InsertRowsTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
    }
    EngineDatabase db{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Engines, InsertRowsTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

TEST_P(InsertRowsTest, EveryRowArrivesUnderTheKeyReturnedForIt) {
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource(db.Source(), &error);
    ASSERT_TRUE(connection) << error.toStdString();
    // More rows than one statement of the server carries (20,000 parameters, two a row).
    QList<QStringList> rows;
    for (int i = 0; i < 10500; ++i)
        rows.append({"郎" + QString::number(i), QString::number(13900000000LL + i)});
    const auto keys = connection->InsertRows(CustomerTable::kTable, {"新郎姓名", "联系电话"}, rows);
    ASSERT_TRUE(keys) << connection->LastError().toStdString();
    ASSERT_EQ(keys->size(), size_t(rows.size()));
    for (const size_t i : {size_t(0), size_t(9999), size_t(10000), size_t(10499)})
        EXPECT_EQ(db.Column("SELECT 新郎姓名 FROM 列表 WHERE 编号 = ?", "新郎姓名", {QString::number((*keys)[i])}),
                  QStringList{rows[qsizetype(i)][0]});
    EXPECT_EQ(db.Column("SELECT 编号 FROM 列表", "编号").size(), rows.size());
}

TEST_P(InsertRowsTest, AnUnknownColumnIsTheEnginesError) {
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource(db.Source(), &error);
    ASSERT_TRUE(connection) << error.toStdString();
    EXPECT_FALSE(connection->InsertRows(CustomerTable::kTable, {"没有这列"}, {{"甲"}, {"乙"}}));
    EXPECT_FALSE(connection->LastError().isEmpty());
}

} // namespace
