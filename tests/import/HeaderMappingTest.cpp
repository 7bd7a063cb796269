// Headers of the studios' old sheets, and of the program's own export, found as their fields.

#include "import/core/HeaderMapping.h"

#include "db/core/CustomerFields.h"

#include <gtest/gtest.h>

namespace {

using enum CustomerTable::ListColumn;

// A header text and the field it should map to; std::nullopt where no field should be found.
struct HeaderCase {
    const char* header;
    HeaderMapping::Target field;
};

class HeaderMappingTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderMappingTest, FindsTheField) {
    EXPECT_EQ(HeaderMapping::FieldOf(QString::fromUtf8(GetParam().header)), GetParam().field)
        << GetParam().header;
}

// Surrounding spaces and letter case are ignored, and several words lead to one field. 编号, 微信 and
// an empty header map to no field.
INSTANTIATE_TEST_SUITE_P(Variants, HeaderMappingTest,
                         testing::Values(HeaderCase{"新郎", COL_GROOM}, HeaderCase{"先生", COL_GROOM},
                                         HeaderCase{"男方姓名", COL_GROOM}, HeaderCase{"新郎姓名", COL_GROOM},
                                         HeaderCase{"Groom Name", COL_GROOM}, HeaderCase{"女方姓名", COL_BRIDE},
                                         HeaderCase{"bride", COL_BRIDE}, HeaderCase{"电话", COL_PHONE},
                                         HeaderCase{"手机", COL_PHONE}, HeaderCase{" 联系电话 ", COL_PHONE},
                                         HeaderCase{"Mobile", COL_PHONE}, HeaderCase{"婚期", COL_WEDDING},
                                         HeaderCase{"佳期", COL_WEDDING}, HeaderCase{"wedding_date", COL_WEDDING},
                                         HeaderCase{"拍照日期", COL_SHOOT}, HeaderCase{"拍摄时间", COL_SHOOT},
                                         HeaderCase{"地址", COL_ADDRESS}, HeaderCase{"接待", COL_RECEPTIONIST},
                                         HeaderCase{"生日", COL_BIRTHDAY}, HeaderCase{"价格", COL_PACKAGE_PRICE},
                                         HeaderCase{"套餐", COL_PACKAGE}, HeaderCase{"备注", COL_PACKAGE_CONTENT},
                                         HeaderCase{"总消费", COL_TOTAL_SPENDING}, HeaderCase{"VIP", COL_VIP},
                                         HeaderCase{"预约日期", COL_APPOINTMENT}, HeaderCase{"满意度", COL_SATISFACTION},
                                         HeaderCase{"编号", std::nullopt}, HeaderCase{"微信", std::nullopt},
                                         HeaderCase{"", std::nullopt}));

// The export writes the field table's captions: each comes back as its own field.
TEST(HeaderMapping, EveryCaptionComesBackAsItsField) {
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (field.storedForm != CustomerFields::StoredForm::Key) {
            EXPECT_EQ(HeaderMapping::FieldOf(QString::fromUtf8(field.caption)), field.column) << field.caption;
            EXPECT_EQ(HeaderMapping::FieldOf(QString::fromUtf8(field.stored)), field.column) << field.stored;
        }
}

TEST(HeaderMapping, AFieldNamedTwiceIsFilledFromItsFirstColumn) {
    // 手机 and 电话 both name the phone. Only the first column keeps it and the later one maps to
    // nothing, as the unknown 微信 does.
    const QList<HeaderMapping::Target> mapping = HeaderMapping::Map({"手机", "微信", "电话", "新郎"});
    EXPECT_EQ(mapping, (QList<HeaderMapping::Target>{COL_PHONE, std::nullopt, std::nullopt, COL_GROOM}));
}

} // namespace
