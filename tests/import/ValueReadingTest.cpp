// Cells of the studios' sheets read into the stored forms, and every kind of cell that cannot be.

#include "import/core/ValueReading.h"

#include <gtest/gtest.h>

namespace {

using enum CustomerTable::ListColumn;

// column picks the field description through CustomerFields::Of; a stored of nullopt means Stored
// must return nothing.
struct ValueCase {
    CustomerTable::ListColumn column;
    const char* cell;
    std::optional<const char*> stored; // nothing: cannot be read
};

// gtest finds this PrintTo by argument-dependent lookup and prints each case as the field's stored
// name and the quoted cell.
void PrintTo(const ValueCase& value, std::ostream* os) {
    *os << CustomerFields::Of(value.column).stored << " \"" << value.cell << "\"";
}

class ValueReadingTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueReadingTest, ReadsTheStoredForm) {
    const std::optional<QString> stored =
        ValueReading::Stored(CustomerFields::Of(GetParam().column), QString::fromUtf8(GetParam().cell));
    // value_or turns an unexpected nullopt into a visible marker in the failure instead of an
    // exception. In the else branch gtest evaluates the streamed message only when the check
    // fails, that is when stored holds a value, so the dereference is reached only then.
    if (GetParam().stored)
        EXPECT_EQ(stored.value_or("<unreadable>").toStdString(), *GetParam().stored);
    else
        EXPECT_FALSE(stored) << stored->toStdString();
}

// Dates keep their digits and only the separators change (2024/5/1 gives 2024-5-1). Eight digits
// split as year, month and day, 45413 is taken as a day number, a missing year becomes 00, and a
// zero day or month passes. Each field gives an empty cell its own form: 00-00-00, 00-00, -, 0, or
// empty. Prices lose the sign and separators, and 9800.5 rounds to 9801. Phones lose their spaces,
// and " / " closes up to "/".
INSTANTIATE_TEST_SUITE_P(
    Readable, ValueReadingTest,
    testing::Values(ValueCase{COL_WEDDING, "2024/5/1", "2024-5-1"}, ValueCase{COL_WEDDING, "2024-05-01", "2024-05-01"},
                    ValueCase{COL_WEDDING, "2024年5月1日", "2024-5-1"}, ValueCase{COL_WEDDING, "2024.5.1", "2024-5-1"},
                    ValueCase{COL_WEDDING, "20240501", "2024-05-01"}, ValueCase{COL_WEDDING, "5-1", "00-5-1"},
                    ValueCase{COL_WEDDING, "45413", "2024-05-01"}, ValueCase{COL_SHOOT, "2024-03-15 00:00:00", "2024-03-15"},
                    ValueCase{COL_APPOINTMENT, "2024-02-29", "2024-02-29"}, ValueCase{COL_WEDDING, "", "00-00-00"},
                    ValueCase{COL_BIRTHDAY, "8-16", "8-16"}, ValueCase{COL_BIRTHDAY, "12月1日", "12-1"},
                    ValueCase{COL_BIRTHDAY, "", "00-00"},
                    ValueCase{COL_SHOOT, "2024-03-00", "2024-03-00"}, ValueCase{COL_WEDDING, "00-05-01", "00-05-01"},
                    ValueCase{COL_BIRTHDAY, "06-00", "06-00"},
                    ValueCase{COL_PHONE, "13800138000", "13800138000"}, ValueCase{COL_PHONE, "0571-88881234", "0571-88881234"},
                    ValueCase{COL_PHONE, "139 0013 9000", "13900139000"},
                    ValueCase{COL_PHONE, "13800138000 / 0571-88881234", "13800138000/0571-88881234"},
                    ValueCase{COL_PHONE, "", "-"}, ValueCase{COL_PACKAGE_PRICE, "12800", "12800"},
                    ValueCase{COL_PACKAGE_PRICE, "￥9,800.00", "9800"}, ValueCase{COL_PACKAGE_PRICE, "9800.5", "9801"},
                    ValueCase{COL_PACKAGE_PRICE, "", "0"}, ValueCase{COL_VIP, "vip", "VIP"}, ValueCase{COL_VIP, "非贵宾", "非贵宾"},
                    ValueCase{COL_SATISFACTION, "好", "好"}, ValueCase{COL_RECEPTIONIST, "", ""},
                    ValueCase{COL_GROOM, " 张伟 ", "张伟"}, ValueCase{COL_GROOM, "", "-"}));

// Rejected: month 13 or day 32, even beside a zero; 29 February in 2023 and, for a birthday, in
// 1990; a two-digit year; 3000000 as a day number; prices of -500 or 123456; 贵宾 and 很好, while 非贵宾
// and 好 pass; a six-character groom name.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, ValueReadingTest,
    testing::Values(ValueCase{COL_WEDDING, "2024-13-01", std::nullopt}, ValueCase{COL_WEDDING, "2023-2-29", std::nullopt},
                    ValueCase{COL_WEDDING, "下个月", std::nullopt}, ValueCase{COL_WEDDING, "24/5/1", std::nullopt},
                    ValueCase{COL_WEDDING, "3000000", std::nullopt}, ValueCase{COL_BIRTHDAY, "13-1", std::nullopt},
                    ValueCase{COL_BIRTHDAY, "1990/2/29", std::nullopt},
                    ValueCase{COL_SHOOT, "2024-13-00", std::nullopt}, ValueCase{COL_SHOOT, "2024-00-32", std::nullopt},
                    ValueCase{COL_PHONE, "打电话给妈妈", std::nullopt}, ValueCase{COL_PHONE, "--", std::nullopt},
                    ValueCase{COL_PACKAGE_PRICE, "一万", std::nullopt}, ValueCase{COL_PACKAGE_PRICE, "-500", std::nullopt},
                    ValueCase{COL_PACKAGE_PRICE, "123456", std::nullopt}, ValueCase{COL_VIP, "贵宾", std::nullopt},
                    ValueCase{COL_SATISFACTION, "很好", std::nullopt},
                    ValueCase{COL_GROOM, "欧阳诸葛司马", std::nullopt}));

} // namespace
