/*
 * Runs one keyword query per field against four stored records and checks three things: which
 * grooms the list shows, which message appears and which condition the panel remembers. Each
 * ConditionCase gives the field chosen, the keyword as typed and the expected outcome. SetUp adds
 * the records and starts the panel, and Query then drives the search. The cases show amount fields
 * compared as numbers, text fields matched by pattern, and refused keywords leaving no condition
 * with Within() disabled.
 */
#include "FindPanelFixture.h"

namespace {

// The refusal text must match exactly, trailing blanks included.
const QString kRefused = "必须输入数字！            ";
const QString kNothing = "很遗憾，一个也没有找到。";
// Text with quote and comment syntax, stored as a groom name; a query for it must find it as plain
// text.
const QString kInjection = "' OR 1=1 --";

struct ConditionCase {
    const char* name;
    QString field;           // the item chosen in the field list
    QString keyword;         // as typed
    QString column;          // the column of 列表 the remembered condition names
    QStringList grooms;      // 新郎姓名 of the records found, sorted
    QString message;         // empty when records are found
    QString remembered = {}; // the remembered condition's value, when it is not the keyword as typed
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

// Three records shot today, written in different forms, and one shot the day after that would
// match many keywords if the date range did not apply.
class ConditionQuery : public FindPanelFixture, public ::testing::WithParamInterface<ConditionCase> {
  protected:
    void SetUp() override {
        AddRecords({{{"新郎姓名", "张伟"},
                     {"新娘姓名", "李娜"},
                     {"联系电话", "13800001111"},
                     {"家庭地址", "广州市天河区中山路1号"},
                     {"佳期", "2005-10-7"},
                     {"拍摄时间", "2005-6-1"},
                     {"小姐名字", "王小姐"},
                     {"生日", "3-15"},
                     {"套系金额", "7"},
                     {"套系名称", "经典套系"},
                     {"备注", "精修30张"},
                     {"前后期消费总额", "1200"},
                     {"vip", "VIP"},
                     {"预约时间", "2005-5-20"},
                     {"满意度", "非常好"}},
                    {{"新郎姓名", "O'Brien"},
                     {"新娘姓名", "Mary"},
                     {"联系电话", "020-88886666"},
                     {"家庭地址", "佛山市100%纯净路_2号"},
                     {"佳期", "2006-1-1"},
                     {"拍摄时间", "2005-06-01"},
                     {"小姐名字", "陈小姐"},
                     {"生日", "11-1"},
                     {"套系金额", "3999"},
                     {"套系名称", "浪漫之约"},
                     {"备注", "外景2组"},
                     {"前后期消费总额", "30000"},
                     {"vip", "非贵宾"},
                     {"预约时间", "2006-2-2"},
                     {"满意度", "好"}},
                    {{"新郎姓名", kInjection}, {"拍摄时间", "2005-6-01"}},
                    {{"新郎姓名", "张外"},
                     {"新娘姓名", "李娜"},
                     {"家庭地址", "广州市天河区中山路1号"},
                     {"拍摄时间", "2005-6-2"},
                     {"小姐名字", "陈小姐"},
                     {"套系金额", "7"},
                     {"前后期消费总额", "99999"},
                     {"vip", "VIP"}}});
        Start();
    }
};

TEST_P(ConditionQuery, FindsTheRecordsOfTheKeywordShotInTheRange) {
    const ConditionCase& c = GetParam();
    Query(c.field, c.keyword);

    // Sorted so the check does not depend on the list's row order.
    EXPECT_EQ(SortedListColumn(CustomerTable::COL_GROOM), c.grooms);
    EXPECT_EQ(messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    // A refused keyword must stop before any condition is kept.
    if (c.message == kRefused) {
        EXPECT_TRUE(panel->Conditions().isEmpty());
        EXPECT_FALSE(Within()->isEnabled()); // no query ran
        return;
    }
    ASSERT_EQ(panel->Conditions().size(), 1);
    // The chosen field may name another column: 接待小姐 is stored as 小姐名字, and 套系内容 as 备注.
    EXPECT_EQ(CustomerTable::ColumnName(panel->Conditions()[0].column), c.column);
    // For full-width digits the remembered value is the ASCII form, as in "１２０１" remembered as
    // "1201".
    EXPECT_EQ(panel->Conditions()[0].value, c.remembered.isEmpty() ? c.keyword : c.remembered);
    EXPECT_TRUE(Within()->isEnabled());
}

const QStringList kZhang = {"张伟"};
const QStringList kOBrien = {"O'Brien"};
// Thirty digits are far more than the 19 of a 64-bit integer; the amount fields must still handle
// this keyword, matching no package price and exceeding every total.
const QString k30Digits = "123456789012345678901234567890";

// Each case's name becomes the test name. For 前后期消费总额 the keyword acts as a minimum: 1200 finds
// 1200 and 30000, but 1201 finds only 30000. In every case 张外's 99999, 7 and 陈小姐 are left out
// because that record was shot outside the range.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConditionQuery,
    ::testing::Values(
        ConditionCase{"GroomName", "先生姓名", "张", "新郎姓名", kZhang, {}},
        ConditionCase{"BrideName", "小姐姓名", "Mar", "新娘姓名", kOBrien, {}},
        ConditionCase{"Phone", "联系电话", "020", "联系电话", kOBrien, {}},
        ConditionCase{"Address", "家庭地址", "天河区", "家庭地址", kZhang, {}},
        ConditionCase{"WeddingDate", "佳期", "2006", "佳期", kOBrien, {}},
        ConditionCase{"ShootDate", "拍摄时间", "06-01", "拍摄时间", kOBrien, {}},
        ConditionCase{"Vip", "vip", "VIP", "vip", kZhang, {}},
        ConditionCase{"AppointmentDate", "预约时间", "5-20", "预约时间", kZhang, {}},
        ConditionCase{"Satisfaction", "满意度", "非常", "满意度", kZhang, {}},
        ConditionCase{
            "TotalSpendingAtLeast", "前后期消费总额", "1200", "前后期消费总额", {"O'Brien", "张伟"}, {}},
        ConditionCase{"TotalSpendingAboveOne", "前后期消费总额", "1201", "前后期消费总额", kOBrien, {}},
        ConditionCase{"ReceptionistIsTheRecordsName", "接待小姐", "陈", "小姐名字", kOBrien, {}},
        ConditionCase{"Birthday", "生日", "11-1", "生日", kOBrien, {}},
        ConditionCase{"PackagePriceWithLeadingZeros", "套系金额", "007", "套系金额", kZhang, {}},
        ConditionCase{"PackageName", "套系名称", "浪漫", "套系名称", kOBrien, {}},
        ConditionCase{"PackageContentIsTheRemark", "套系内容", "精修", "备注", kZhang, {}},
        ConditionCase{"QuoteIsText", "先生姓名", "O'Brien", "新郎姓名", kOBrien, {}},
        ConditionCase{"StatementSyntaxIsText", "先生姓名", kInjection, "新郎姓名", {kInjection}, {}},
        ConditionCase{"PercentIsAWildcard", "家庭地址", "中山%1号", "家庭地址", kZhang, {}},
        ConditionCase{"UnderscoreIsAWildcard", "家庭地址", "天_区", "家庭地址", kZhang, {}},
        ConditionCase{"PercentMatchesItself", "家庭地址", "100%纯净", "家庭地址", kOBrien, {}},
        ConditionCase{"LongRunOfLeadingZeros",
                      "前后期消费总额",
                      "00000000000000000000001201",
                      "前后期消费总额",
                      kOBrien,
                      {}},
        ConditionCase{"ThirtyDigitsEqualNothing", "套系金额", k30Digits, "套系金额", {}, kNothing},
        ConditionCase{
            "ThirtyDigitsAreAboveEverything", "前后期消费总额", k30Digits, "前后期消费总额", {}, kNothing},
        ConditionCase{"NothingFound", "先生姓名", "赵", "新郎姓名", {}, kNothing},
        ConditionCase{"DecimalRefused", "套系金额", "12.5", "", {}, kRefused},
        ConditionCase{"NegativeRefused", "套系金额", "-3", "", {}, kRefused},
        ConditionCase{"LeadingBlankRefused", "套系金额", " 5", "", {}, kRefused},
        // Full-width digits, as a Chinese input method types them, are the digits the editor stores.
        ConditionCase{
            "FullWidthTotalSpending", "前后期消费总额", "１２０１", "前后期消费总额", kOBrien, {}, "1201"},
        ConditionCase{"FullWidthPackagePrice", "套系金额", "００７", "套系金额", kZhang, {}, "007"},
        ConditionCase{"FullWidthAmongAsciiDigits",
                      "前后期消费总额",
                      "1２0０",
                      "前后期消费总额",
                      {"O'Brien", "张伟"},
                      {},
                      "1200"},
        ConditionCase{"FullWidthDigitsWithASignRefused", "套系金额", "７元", "", {}, kRefused}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

} // namespace
