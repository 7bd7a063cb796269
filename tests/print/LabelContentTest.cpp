/*
 * Checks how label text is built from a customer row. SplitPostcode pulls out a standalone
 * six-digit postcode. LabelLines stacks the postcode, address, recipient and phone lines according
 * to a LabelContent choice, and LabelRecord::FromListRow reads the first four list columns. Each
 * table of cases runs through gtest parameters, named by its name field.
 */
#include "print/LabelContent.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

struct PostcodeCase {
    const char* name;
    const char* address;
    const char* postcode;
    const char* rest;
};

void PrintTo(const PostcodeCase& c, std::ostream* os) {
    *os << '"' << c.address << '"';
}

class PostcodeTest : public ::testing::TestWithParam<PostcodeCase> {};

// A run of exactly six digits counts only when no digit sits directly before or after it, so phone
// numbers and five- or seven-digit runs stay in the address.
TEST_P(PostcodeTest, ASixDigitNumberStandingAloneIsThePostcode) {
    const PostcodeSplit split = SplitPostcode(QString::fromUtf8(GetParam().address));
    EXPECT_EQ(split.postcode, QString::fromUtf8(GetParam().postcode));
    EXPECT_EQ(split.address, QString::fromUtf8(GetParam().rest));
}

// Removing the postcode leaves one space between the text on either side, a "邮编：" label and the
// comma before it go with it, and only the first of two candidates is taken.
INSTANTIATE_TEST_SUITE_P(
    LabelContent, PostcodeTest,
    ::testing::Values(
        PostcodeCase{"AtTheStart", "510000 广州市天河区体育东路1号", "510000", "广州市天河区体育东路1号"},
        PostcodeCase{"AtTheEnd", "广州市天河区体育东路1号 510620", "510620", "广州市天河区体育东路1号"},
        PostcodeCase{"NamedWithColon", "广州市天河区，邮编：510620", "510620", "广州市天河区"},
        PostcodeCase{"InTheMiddle", "广东省 510000 广州市", "510000", "广东省 广州市"},
        PostcodeCase{"StuckToChinese", "广州市510000天河区", "510000", "广州市 天河区"},
        PostcodeCase{"PhoneIsNoPostcode", "广州市 13812345678", "", "广州市 13812345678"},
        PostcodeCase{"SevenDigitsAreNone", "广州市1234567号", "", "广州市1234567号"},
        PostcodeCase{"FiveDigitsAreNone", "广州市12345号", "", "广州市12345号"},
        PostcodeCase{"FirstOfTwo", "100000 北京 200000", "100000", "北京 200000"},
        PostcodeCase{"NoDigits", "深圳市南山区", "", "深圳市南山区"}, PostcodeCase{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinesCase {
    const char* name;
    LabelRecord record;
    LabelContent content;
    QStringList lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LabelLinesTest, PostcodeAddressRecipientPhoneTopToBottom) {
    EXPECT_EQ(LabelLines(GetParam().record, GetParam().content), GetParam().lines);
}

using R = LabelContent::Recipient;
// Fields run groom, bride, phone, address, as the Groom and Bride cases show.
const LabelRecord kCouple{"张伟", "李娜", "138-1234-5678", "510000 广州市天河区体育东路1号"};

// "-", blanks and empty strings count as missing. A couple whose bride is missing becomes the
// groom alone, a recipient nobody fills drops that line, and a missing address drops both the
// postcode and address lines. The phone comes last, only when asked for and present.
INSTANTIATE_TEST_SUITE_P(
    LabelContent, LabelLinesTest,
    ::testing::Values(
        LinesCase{
            "Couple", kCouple, {R::Couple, false}, {"510000", "广州市天河区体育东路1号", "张伟 李娜 收"}},
        LinesCase{"CoupleAndPhone",
                  kCouple,
                  {R::Couple, true},
                  {"510000", "广州市天河区体育东路1号", "张伟 李娜 收", "138-1234-5678"}},
        LinesCase{"AddressAlone", kCouple, {R::None, false}, {"510000", "广州市天河区体育东路1号"}},
        LinesCase{"Groom", kCouple, {R::Groom, false}, {"510000", "广州市天河区体育东路1号", "张伟 收"}},
        LinesCase{"Bride", kCouple, {R::Bride, false}, {"510000", "广州市天河区体育东路1号", "李娜 收"}},
        LinesCase{
            "BrideMissingGivesGroom", {"张伟", "-", "-", "深圳市"}, {R::Couple, true}, {"深圳市", "张伟 收"}},
        LinesCase{"NoNamesNoRecipientLine", {"-", " ", "", "深圳市"}, {R::Couple, false}, {"深圳市"}},
        LinesCase{"BrideAskedButMissing", {"张伟", "-", "", "深圳市"}, {R::Bride, false}, {"深圳市"}},
        LinesCase{"NoAddress", {"张伟", "李娜", "", "-"}, {R::Couple, false}, {"张伟 李娜 收"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelContent, ARowOfTheListGivesNamesPhoneAndAddress) {
    // The other cells hold "x", so the expected record shows that only columns 0 to 3 are read.
    QStringList row(16, "x");
    row[0] = "张伟";
    row[1] = "李娜";
    row[2] = "13812345678";
    row[3] = "深圳市";
    EXPECT_EQ(LabelRecord::FromListRow(row), (LabelRecord{"张伟", "李娜", "13812345678", "深圳市"}));
}

} // namespace
