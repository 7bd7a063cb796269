// Each customer field on both engines: its column is in table 列表 as the field table describes
// it (a new record holds what a save stores for an empty field), and the query panel's item for
// the field finds a record by a keyword the way the field compares.
#include "db/core/CustomerFields.h"
#include "query/QueryStatement.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace CustomerTable;

struct FieldCase {
    const char* name;
    ListColumn column;
    const char* stored;  // the column of 列表
    const char* empty;   // what a new record holds
    const char* value;   // a stored sample
    const char* keyword; // finds the sample
    const char* missing; // finds nothing
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomerFieldOnEngine : public ::testing::TestWithParam<std::tuple<Engine, FieldCase>> {
  protected:
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
    }

    QStringList Found(const QueryField& field, const QString& keyword) const {
        const QueryStatement statement = QueryRules::Search({{field.column, field.comparison, keyword}}, {});
        return db.Column(statement.sql, kIdColumn, statement.params);
    }

    EngineDatabase db{std::get<Engine>(GetParam())};
};

TEST_P(CustomerFieldOnEngine, HoldsItsValueAndIsFoundByItsQueryItem) {
    const FieldCase& c = std::get<FieldCase>(GetParam());
    const QString column = QString::fromUtf8(c.stored);
    EXPECT_EQ(ColumnName(c.column), column);
    const QString sample = db.AddRecord({column}, {QString::fromUtf8(c.value)});
    db.AddRecord({ColumnName(c.column == COL_VIP ? COL_SATISFACTION : COL_VIP)}, {"-"});
    EXPECT_EQ(db.Column("SELECT * FROM 列表 ORDER BY 编号", column),
              (QStringList{QString::fromUtf8(c.value), QString::fromUtf8(c.empty)}));

    const QueryField* field = QueryFields::Find(CustomerFields::Caption(c.column));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->column, c.column);
    EXPECT_EQ(Found(*field, QString::fromUtf8(c.keyword)), QStringList{sample});
    EXPECT_EQ(Found(*field, QString::fromUtf8(c.missing)), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CustomerFieldOnEngine,
    ::testing::Combine(
        ::testing::Values(Engine::File, Engine::Server),
        ::testing::Values(
            FieldCase{"Groom", COL_GROOM, "新郎姓名", "-", "张三丰", "三", "四"},
            FieldCase{"Bride", COL_BRIDE, "新娘姓名", "-", "李四娘", "四", "五"},
            FieldCase{"Phone", COL_PHONE, "联系电话", "-", "138-0013", "0013", "999"},
            FieldCase{"Address", COL_ADDRESS, "家庭地址", "-", "北京路1号", "京路", "上海"},
            FieldCase{"Wedding", COL_WEDDING, "佳期", "00-00-00", "2005-10-7", "10-7", "10-8"},
            FieldCase{"Shoot", COL_SHOOT, "拍摄时间", "00-00-00", "2006-3-15", "3-15", "3-16"},
            FieldCase{"Receptionist", COL_RECEPTIONIST, "小姐名字", "", "王小姐", "王", "李"},
            FieldCase{"Birthday", COL_BIRTHDAY, "生日", "00-00", "3-15", "3-1", "4-"},
            // Whole numbers: the price equals the keyword, the total is at least it.
            FieldCase{"PackagePrice", COL_PACKAGE_PRICE, "套系金额", "0", "2999", "2999", "299"},
            FieldCase{"Package", COL_PACKAGE, "套系名称", "", "经典套系", "经典", "豪华"},
            FieldCase{"PackageContent", COL_PACKAGE_CONTENT, "备注", "-", "相册两本", "两本", "三本"},
            FieldCase{"TotalSpending", COL_TOTAL_SPENDING, "前后期消费总额", "0", "12000", "11999", "12001"},
            FieldCase{"Vip", COL_VIP, "vip", "", "VIP", "vi", "非"},
            FieldCase{"Appointment", COL_APPOINTMENT, "预约时间", "00-00-00", "2006-1-2", "1-2", "1-3"},
            FieldCase{"Satisfaction", COL_SATISFACTION, "满意度", "", "非常好", "常", "差"})),
    [](const auto& info) {
        return std::string(std::get<Engine>(info.param) == Engine::File ? "File" : "Server") +
               std::get<FieldCase>(info.param).name;
    });

TEST(CustomerFields, TheRecordNumberIsNoQueryItem) {
    EXPECT_EQ(QueryFields::Find(CustomerFields::Caption(COL_ID)), nullptr);
    EXPECT_EQ(ColumnName(COL_ID), kIdColumn);
}

} // namespace
