/*
 * Tests how CustomerSheet turns stored customer rows into typed sheet cells and phone contacts.
 * Cell takes a column's field description and the stored text and picks a text, date, number or
 * empty cell. Table applies Cell to every row under the field captions and keeps only the fields
 * the role may see. Contacts builds the vCard contacts, and kExportRows supplies the records.
 */
#include "export/ExportRows.h"

#include <gtest/gtest.h>

namespace {

using namespace CustomerTable;

struct CellCase {
    const char* name;
    ListColumn column;
    QString stored;
    SheetCell cell;
};

class CustomerSheetCell : public testing::TestWithParam<CellCase> {};

TEST_P(CustomerSheetCell, TakesTheFieldsNaturalType) {
    const CellCase& c = GetParam();
    EXPECT_EQ(CustomerSheet::Cell(CustomerFields::Of(c.column), c.stored), c.cell);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CustomerSheetCell, testing::Values(
    CellCase{"PhoneWithLeadingZeroStaysText", COL_PHONE,          "05718888123", QString("05718888123")},
    CellCase{"DashIsEmpty",                   COL_GROOM,          "-",           QString()},
    CellCase{"NameAsItStands",                COL_BRIDE,          "李四",        QString("李四")},
    CellCase{"CompleteDateIsDate",            COL_WEDDING,        "2024-05-01",  QDate(2024, 5, 1)},
    CellCase{"DateWithoutLeadingZeros",       COL_APPOINTMENT,    "2025-1-9",    QDate(2025, 1, 9)},
    CellCase{"EmptyDateIsEmpty",              COL_SHOOT,          "00-00-00",    QString()},
    CellCase{"DateTypedWithoutPartsIsEmpty",  COL_SHOOT,          "--",          QString()},
    CellCase{"DayMissingStaysText",           COL_SHOOT,          "2024-03-00",  QString("2024-03-00")},
    CellCase{"ImpossibleDayStaysText",        COL_SHOOT,          "2023-02-30",  QString("2023-02-30")},
    CellCase{"ShortYearStaysText",            COL_WEDDING,        "24-5-1",      QString("24-5-1")},
    CellCase{"NoDateStaysText",               COL_WEDDING,        "五一",        QString("五一")},
    CellCase{"BirthdayAsText",                COL_BIRTHDAY,       "06-15",       QString("06-15")},
    CellCase{"EmptyBirthdayIsEmpty",          COL_BIRTHDAY,       "00-00",       QString()},
    CellCase{"AmountIsNumber",                COL_PACKAGE_PRICE,  "8800",        8800.0},
    CellCase{"ZeroAmountIsNumber",            COL_TOTAL_SPENDING, "0",           0.0},
    CellCase{"AmountThatIsNoNumberStaysText", COL_TOTAL_SPENDING, "八百",        QString("八百")}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(CustomerSheet, HeadsTheColumnsWithTheFieldCaptionsAndLeavesOutTheNumber) {
    // Each stored row holds 16 texts but the table has 15 columns, because the field holding 7 and
    // 8 is left out. Index 13 of the second row is therefore the appointment 2025-1-9, now a date.
    const SheetTable table = CustomerSheet::Table(kExportRows, Role::Owner);
    EXPECT_EQ(table.headers, QStringList({"先生姓名", "小姐姓名", "联系电话", "家庭地址", "佳期", "拍摄时间",
                                          "接待小姐", "生日", "套系金额", "套系名称", "套系内容",
                                          "前后期消费总额", "vip", "预约时间", "满意度"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].size(), 15u);
    // The - groom becomes an empty cell rather than the text -.
    EXPECT_EQ(table.rows[1][0], SheetCell(QString()));
    EXPECT_EQ(table.rows[1][13], SheetCell(QDate(2025, 1, 9)));
}

// A receptionist may not see the amounts, so her export holds none of them.
TEST(CustomerSheet, LeavesOutTheFieldsTheRoleDoesNotSee) {
    // For the receptionist the two amount columns are dropped, 15 minus 2 gives 13, and no cell is
    // a number, since the amounts were the only numeric fields in these rows.
    const SheetTable table = CustomerSheet::Table(kExportRows, Role::Receptionist);
    EXPECT_FALSE(table.headers.contains("套系金额"));
    EXPECT_FALSE(table.headers.contains("前后期消费总额"));
    EXPECT_EQ(table.headers.size(), 13);
    for (const SheetRow& row : table.rows) {
        EXPECT_EQ(row.size(), 13u);
        for (const SheetCell& cell : row)
            EXPECT_FALSE(std::holds_alternative<double>(cell));
    }
}

TEST(CustomerSheet, MakesOneContactPerPartnerWithAName) {
    // The first row names both partners and so gives two contacts. The second names only the
    // bride, because - counts as no name; that makes three in all. Each note names the other
    // partner and the wedding date, and 赵敏's note is empty because her groom is - and her wedding
    // is 00-00-00.
    const std::vector<VCardContact> contacts = CustomerSheet::Contacts(kExportRows, Role::Owner);
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[0].name, "张三");
    EXPECT_EQ(contacts[0].phones, QStringList({"05718888123"}));
    EXPECT_EQ(contacts[0].note, "小姐姓名：李四\n佳期：2024-05-01");
    EXPECT_EQ(contacts[1].name, "李四");
    EXPECT_EQ(contacts[1].note, "先生姓名：张三\n佳期：2024-05-01");
    EXPECT_EQ(contacts[2].name, "赵敏");
    EXPECT_EQ(contacts[2].phones, QStringList({"+86 138 0013 8000"}));
    EXPECT_EQ(contacts[2].note, "");
}

TEST(CustomerSheet, ContactsTakeEveryNumberOfThePhoneField) {
    CustomerRow row = kExportRows[0];
    // Numbers are split at the slash and at the full-width comma, while spaces and hyphens inside
    // a number are kept.
    row[COL_PHONE] = "0571-8888 1234 / 138 0013 8000，13900001111";
    const std::vector<VCardContact> contacts = CustomerSheet::Contacts({row}, Role::Owner);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts[0].phones, QStringList({"0571-8888 1234", "138 0013 8000", "13900001111"}));
}

} // namespace
