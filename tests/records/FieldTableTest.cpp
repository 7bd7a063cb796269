// What the record list, the editor and a save make of each customer field, as the field table
// describes it: the captions and labels shown, what a save stores for typed texts and what the
// list shows while they are typed.
#include "RecordPanelFixture.h"
#include "db/core/CustomerFields.h"
#include "records/RecordListModel.h"

#include <QGroupBox>
#include <QLabel>

namespace {

using namespace CustomerTable;

// One row of the field table, shared by the FieldTable and FieldInEditor suites through kCases, so
// each row checks the list caption, the editor's label and the save and list forms together. typed
// holds one text per editor part: one for a plain field, three for a year-month-day date and two
// for the month-day birthday.
struct FieldCase {
    const char* name;
    ListColumn column;
    const char* caption; // the list's header
    const char* label;   // the editor's label before the field (a frame around it)
    const char* labelText;
    StoredForms::FieldTexts typed;
    const char* stored;   // what a save stores for the typed texts
    const char* listText; // what the list shows while they are typed
};

// GoogleTest calls this to print a failing parameter, so a failure names its case instead of
// dumping the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

// The field's description is found by the case's list column alone.
const CustomerFields::Field& FieldOf(const FieldCase& c) {
    return CustomerFields::Of(c.column);
}

class FieldTable : public ::testing::TestWithParam<FieldCase> {};

// The case's ListColumn value serves directly as the model's column index.
TEST_P(FieldTable, GivesTheListItsCaption) {
    const RecordListModel model;
    EXPECT_EQ(model.headerData(GetParam().column, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8(GetParam().caption));
}

// Traced for Wedding, typed {"2005", "", "7"}: the save fills the empty part with "00"
// ("2005-00-7"), while the list keeps it empty ("2005--7"). An empty single field stores a form of
// its own: "-" for Groom and Phone, "0" for PackagePrice and "" for Receptionist, yet the list
// shows "" for all of them. The last check turns the list text back into the parts and expects the
// typed texts, so the list form must lose nothing.
TEST_P(FieldTable, StoresTypedTextsInTheFieldsForm) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(StoredForms::StoredValue(FieldOf(c), c.typed), QString::fromUtf8(c.stored));
    const QString shown = StoredForms::ListText(FieldOf(c), c.typed);
    EXPECT_EQ(shown, QString::fromUtf8(c.listText));
    EXPECT_EQ(StoredForms::CellTexts(FieldOf(c), shown), c.typed) << "the editor shows the list's text again";
}

// RecordPanelTest supplies the real panel on a database, and WithParamInterface adds the case
// without a second Test base.
class FieldInEditor : public RecordPanelTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldInEditor, IsLabelledWithItsCaption) {
    Start();
    // The label is found by object name. PackageContent's is a QGroupBox frame whose title has no
    // colon; every other label is a QLabel ending in ":".
    QWidget* label = panel->findChild<QWidget*>(GetParam().label);
    ASSERT_NE(label, nullptr);
    const auto* frame = qobject_cast<QGroupBox*>(label);
    EXPECT_EQ(frame ? frame->title() : qobject_cast<QLabel*>(label)->text(),
              QString::fromUtf8(GetParam().labelText));
}

const auto kCases = ::testing::Values(
    FieldCase{"Groom", COL_GROOM, "先生姓名", "m_labelGroomName", "先生姓名:", {""}, "-", ""},
    FieldCase{"Bride", COL_BRIDE, "小姐姓名", "m_labelBrideName", "小姐姓名:", {"李四"}, "李四", "李四"},
    FieldCase{"Phone", COL_PHONE, "联系电话", "m_labelPhone", "联系电话:", {""}, "-", ""},
    FieldCase{"Address",
              COL_ADDRESS,
              "家庭地址",
              "m_labelAddress",
              "家庭地址:",
              {"北京路1号"},
              "北京路1号",
              "北京路1号"},
    FieldCase{"Wedding",
              COL_WEDDING,
              "佳期",
              "m_labelWeddingDate",
              "佳期:",
              {"2005", "", "7"},
              "2005-00-7",
              "2005--7"},
    FieldCase{
        "Shoot", COL_SHOOT, "拍摄时间", "m_labelShootDate", "拍摄时间:", {"", "", ""}, "00-00-00", "--"},
    FieldCase{"Receptionist", COL_RECEPTIONIST, "接待小姐", "m_labelReceptionist", "接待小姐:", {""}, "", ""},
    FieldCase{"Birthday", COL_BIRTHDAY, "生日", "m_labelBirthday", "生日:", {"3", ""}, "3-00", "3-"},
    FieldCase{
        "PackagePrice", COL_PACKAGE_PRICE, "套系金额", "m_labelPackagePrice", "套系金额:", {""}, "0", ""},
    FieldCase{"Package",
              COL_PACKAGE,
              "套系名称",
              "m_labelPackage",
              "套系名称:",
              {"经典套系"},
              "经典套系",
              "经典套系"},
    FieldCase{"PackageContent",
              COL_PACKAGE_CONTENT,
              "套系内容",
              "m_groupPackageContent",
              "套系内容",
              {"相册\n两本"},
              "相册\n两本",
              "相册\n两本"},
    FieldCase{"TotalSpending",
              COL_TOTAL_SPENDING,
              "前后期消费总额",
              "m_labelTotalSpending",
              "前后期消费总额:",
              {"12000"},
              "12000",
              "12000"},
    FieldCase{"Vip", COL_VIP, "vip", "m_labelVip", "vip:", {"VIP"}, "VIP", "VIP"},
    FieldCase{"Appointment",
              COL_APPOINTMENT,
              "预约时间",
              "m_labelApptDate",
              "预约时间:",
              {"", "1", "2"},
              "00-1-2",
              "-1-2"},
    FieldCase{
        "Satisfaction", COL_SATISFACTION, "满意度", "m_labelSatisfaction", "满意度:", {"好"}, "好", "好"});
// Each instantiated test is named by its case, e.g.
// Fields/FieldTable.GivesTheListItsCaption/Wedding.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Fields, FieldTable, kCases, kCaseName);
INSTANTIATE_TEST_SUITE_P(Fields, FieldInEditor, kCases, kCaseName);

// The record number has a list column with caption "编号" but is not among the columns a save
// writes.
TEST(FieldTable, TheRecordNumberIsListedButNotStored) {
    const RecordListModel model;
    EXPECT_EQ(model.headerData(COL_ID, Qt::Horizontal, Qt::DisplayRole).toString(), "编号");
    EXPECT_FALSE(StoredColumnNames().contains(kIdColumn));
}

} // namespace
