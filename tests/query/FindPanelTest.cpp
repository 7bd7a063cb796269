#include "FindPanelFixture.h"

#include "common/core/ProgramInfo.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCollator>
#include <QDialog>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kNothing = "很遗憾，一个也没有找到。";

// Records numbered 1, 2, ... in the order given: groom, address and shoot date.
class FindPanelTest : public FindPanelFixture {
  protected:
    void Add(const QList<QStringList>& records) {
        for (const QStringList& r : records)
            AddRecords({{{"新郎姓名", r[0]}, {"家庭地址", r[1]}, {"拍摄时间", r[2]}}});
    }
    QCheckBox* AnyDate() const { return Control<QCheckBox>("m_chkAnyDate"); }
    QStringList FieldItems() const {
        QStringList items;
        for (int i = 0; i < Field()->count(); ++i)
            items.append(Field()->itemText(i));
        return items;
    }
};

TEST_F(FindPanelTest, StartsWithVipChosenTodayInBothPickersAndNoSearchWithinResults) {
    Start();
    // Latin first, then pinyin order.
    const QStringList expected = {"vip",      "佳期",     "家庭地址",       "接待小姐", "联系电话",
                                  "满意度",   "拍摄时间", "前后期消费总额", "生日",     "套系金额",
                                  "套系名称", "套系内容", "先生姓名",       "小姐姓名", "预约时间"};
    EXPECT_EQ(FieldItems(), expected);
    QStringList chinese = expected.mid(1);
    std::sort(chinese.begin(), chinese.end(), QCollator(QLocale(QLocale::Chinese, QLocale::China)));
    EXPECT_EQ(chinese, expected.mid(1));
    EXPECT_EQ(Field()->currentText(), "vip");
    EXPECT_EQ(From()->date(), today);
    EXPECT_EQ(To()->date(), today);
    EXPECT_TRUE(From()->isEnabled());
    EXPECT_TRUE(To()->isEnabled());
    EXPECT_FALSE(Within()->isEnabled());
    EXPECT_FALSE(Within()->isChecked());
    EXPECT_TRUE(AnyDate()->isEnabled());
    EXPECT_FALSE(AnyDate()->isChecked());
    EXPECT_TRUE(panel->Conditions().isEmpty());
}

TEST_F(FindPanelTest, AnEmptyKeywordListsTheRecordsShotInTheRange) {
    Add({{"甲", "-", "2005-6-1"},
         {"乙", "-", "2005-06-01"},
         {"丙", "-", "2005-6-2"},
         {"丁", "-", "00-00-00"},
         {"戊", "-", "2005-2-30"}});
    Start();
    Query("先生姓名", "");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), (QStringList{"乙", "甲"})); // pickers untouched: today
    From()->setDate({2005, 1, 1});
    To()->setDate({2005, 12, 31});
    Click("m_buttonQuery");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), (QStringList{"丙", "乙", "甲"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(FindPanelTest, AFirstDateAfterTheSecondFindsNothing) {
    Add({{"甲", "-", "2005-6-1"}});
    Start();
    Click("m_buttonRecent");
    ASSERT_EQ(list.GetItemCount(), 1);
    From()->setDate({2005, 6, 2});
    Query("先生姓名", "");
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(messages.messages, (QList<Message>{{kNothing, ProgramInfo::ProgramName()}}));
    EXPECT_TRUE(Within()->isEnabled()); // a query ran
}

struct RuleCase {
    const char* name;
    bool within;            // the second query's check box
    QString keyword;        // the second query's keyword (in 家庭地址)
    QStringList grooms;     // found by the second query, top row first
    QStringList remembered; // keywords of the conditions remembered afterwards (all in 家庭地址)
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ConditionRules : public FindPanelTest, public ::testing::WithParamInterface<RuleCase> {};

// The first query finds 甲 and 乙 (家庭地址 contains 天河, shot today); the second follows the case.
TEST_P(ConditionRules, DecideWhatTheNextQueryBuildsOn) {
    const RuleCase& c = GetParam();
    Add({{"甲", "天河区花园路", "2005-6-1"},
         {"乙", "天河区东风路", "2005-6-1"},
         {"丙", "天河区花园路", "2004-1-1"},
         {"丁", "越秀区花园路", "2005-6-1"}});
    Start();
    Query("家庭地址", "天河");
    ASSERT_EQ(ListColumn(CustomerTable::COL_GROOM), (QStringList{"乙", "甲"}));

    SetWithin(c.within);
    EXPECT_EQ(From()->isEnabled(), !c.within);
    EXPECT_EQ(To()->isEnabled(), !c.within);
    Query("家庭地址", c.keyword);
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), c.grooms);
    QList<QueryCondition> expected;
    for (const QString& keyword : c.remembered)
        expected.append({CustomerTable::COL_ADDRESS, Comparison::Contains, keyword});
    EXPECT_EQ(panel->Conditions(), expected);
    EXPECT_EQ(Within()->isChecked(), c.within); // a query keeps the check box as it is
    EXPECT_TRUE(messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionRules,
    ::testing::Values(
        // Within the results no date range applies, not even the previous one: 丙 was shot in 2004.
        RuleCase{"KeywordWithinAddsItsCondition", true, "花园", {"丙", "甲"}, {"天河", "花园"}},
        RuleCase{"KeywordAloneReplacesThem", false, "花园", {"丁", "甲"}, {"花园"}},
        RuleCase{"EmptyKeywordAloneClearsThem", false, "", {"丁", "乙", "甲"}, {}},
        RuleCase{"EmptyKeywordWithinRepeatsThemWithoutDates", true, "", {"丙", "乙", "甲"}, {"天河"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST_F(FindPanelTest, WithinTheRecentCustomersSearchesTheWholeTable) {
    for (int i = 1; i <= 102; ++i)
        Add({{"郎" + QString::number(i), i == 1 ? "越秀区" : "天河区", "2004-1-1"}});
    Start();
    Click("m_buttonRecent");
    EXPECT_EQ(list.GetItemCount(), 100);
    EXPECT_EQ(list.GetItemText(0, CustomerTable::COL_ID), "102");
    EXPECT_EQ(list.GetItemText(99, CustomerTable::COL_ID), "3");
    EXPECT_TRUE(panel->Conditions().isEmpty());
    SetWithin(true);
    Query("家庭地址", "越秀");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), QStringList{"郎1"});
}

// The list keeps its own copy of every row found, so the result set it was filled from is let go
// rather than holding a second copy of the same texts while the results are listed.
TEST_F(FindPanelTest, ListedResultsLetTheResultSetGo) {
    Add({{"甲", "天河区", "2004-1-1"}, {"乙", "越秀区", "2004-1-1"}});
    Start();
    Click("m_buttonRecent");
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(access.RecordsetOpen(), 0);
    EXPECT_EQ(access.RecordsetMemoryBytes(), 0u);
    EXPECT_EQ(access.DbOpen(), 1);
    SetWithin(true);
    Query("家庭地址", "越秀");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), QStringList{"乙"});
    EXPECT_EQ(access.RecordsetOpen(), 0);
}

TEST_F(FindPanelTest, TickingSwitchesThePickersAndTheMainWindowCanResetThePanel) {
    Add({{"甲", "-", "2005-6-1"}});
    Start();
    Click("m_buttonRecent");
    SetWithin(true);
    EXPECT_FALSE(From()->isEnabled());
    SetWithin(false);
    EXPECT_TRUE(From()->isEnabled());
    SetWithin(true);
    Query("先生姓名", "甲");
    ASSERT_EQ(panel->Conditions().size(), 1);

    panel->EnableWithinResults(false);
    EXPECT_FALSE(Within()->isEnabled());
    EXPECT_FALSE(Within()->isChecked());
    EXPECT_TRUE(From()->isEnabled());
    EXPECT_TRUE(To()->isEnabled());
    EXPECT_TRUE(panel->Conditions().isEmpty());
}

struct ToggleCase {
    const char* name;
    std::function<void(QCheckBox*)> toggle;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class WithinToggled : public FindPanelTest, public ::testing::WithParamInterface<ToggleCase> {};

// However the check box changes, the pickers and the "不限拍摄日期" box follow its state.
TEST_P(WithinToggled, SwitchesTheDateRange) {
    Add({{"甲", "-", "2005-6-1"}});
    Start();
    Click("m_buttonRecent");
    GetParam().toggle(Within());
    ASSERT_TRUE(Within()->isChecked());
    EXPECT_FALSE(From()->isEnabled());
    EXPECT_FALSE(To()->isEnabled());
    EXPECT_FALSE(AnyDate()->isEnabled());
    GetParam().toggle(Within());
    ASSERT_FALSE(Within()->isChecked());
    EXPECT_TRUE(From()->isEnabled());
    EXPECT_TRUE(To()->isEnabled());
    EXPECT_TRUE(AnyDate()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, WithinToggled,
                         ::testing::Values(ToggleCase{"MouseClick",
                                                      [](QCheckBox* box) {
                                                          QTest::mouseClick(box, Qt::LeftButton);
                                                      }},
                                           ToggleCase{"SpaceKey",
                                                      [](QCheckBox* box) {
                                                          box->setFocus();
                                                          QTest::keyClick(box, Qt::Key_Space);
                                                      }},
                                           // A screen reader's "toggle" changes the state without a click.
                                           ToggleCase{"AssistiveTechnology",
                                                      [](QCheckBox* box) {
                                                          QAccessibleInterface* button =
                                                              QAccessible::queryAccessibleInterface(box);
                                                          ASSERT_TRUE(button && button->actionInterface());
                                                          button->actionInterface()->doAction(
                                                              QAccessibleActionInterface::toggleAction());
                                                      }}),
                         [](const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

// Ticked, a query takes every shoot date, also none; unticked, the pickers' range holds again.
TEST_F(FindPanelTest, AnyShootDateTickedFindsEveryDate) {
    Add({{"甲", "-", "2005-6-1"}, {"乙", "-", "1999-1-1"}, {"丙", "-", ""}, {"丁", "-", "00-00-00"}});
    Start();
    QTest::mouseClick(AnyDate(), Qt::LeftButton);
    EXPECT_FALSE(From()->isEnabled());
    EXPECT_FALSE(To()->isEnabled());
    Query("先生姓名", "");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), (QStringList{"丁", "丙", "乙", "甲"}));
    QTest::mouseClick(AnyDate(), Qt::LeftButton);
    EXPECT_TRUE(From()->isEnabled());
    Click("m_buttonQuery");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), QStringList{"甲"});
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The main window's reset ends a search within results; a tick of "不限拍摄日期" stays the user's.
TEST_F(FindPanelTest, AResetKeepsAnyShootDateAndItsPickersOff) {
    Add({{"甲", "-", "2005-6-1"}});
    Start();
    QTest::mouseClick(AnyDate(), Qt::LeftButton);
    Click("m_buttonRecent");
    SetWithin(true);
    panel->EnableWithinResults(false);
    EXPECT_TRUE(AnyDate()->isEnabled());
    EXPECT_TRUE(AnyDate()->isChecked());
    EXPECT_FALSE(From()->isEnabled());
}

struct TypedDateCase {
    const char* name;
    QString from;
    QString to;
};

void PrintTo(const TypedDateCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedDates : public FindPanelTest, public ::testing::WithParamInterface<TypedDateCase> {};

// A whole date typed over a picker's text replaces its date, year included; the query then keeps
// to the dates typed.
TEST_P(TypedDates, ReplaceTheWholeDate) {
    Add({{"甲", "-", "1999-12-31"},
         {"乙", "-", "2000-1-1"},
         {"丙", "-", "2000-1-31"},
         {"丁", "-", "2000-2-1"}});
    Start();
    for (auto [picker, typed] : {std::pair{From(), GetParam().from}, std::pair{To(), GetParam().to}}) {
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, typed);
        QTest::keyClick(picker, Qt::Key_Tab);
    }
    EXPECT_EQ(From()->date(), QDate(2000, 1, 1));
    EXPECT_EQ(To()->date(), QDate(2000, 1, 31));
    Query("先生姓名", "");
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), (QStringList{"丙", "乙"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedDates,
                         ::testing::Values(TypedDateCase{"LeadingZeros", "2000-01-01", "2000-01-31"},
                                           TypedDateCase{"NoLeadingZeros", "2000-1-1", "2000-1-31"},
                                           TypedDateCase{"DigitsOnly", "20000101", "20000131"},
                                           TypedDateCase{"Slashes", "2000/1/1", "2000/01/31"}),
                         [](const ::testing::TestParamInfo<TypedDateCase>& info) { return info.param.name; });

struct StopCase {
    const char* name;
    QString field;
    QString keyword;
    QString message; // how the one message shown begins
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class QueryThatStops : public FindPanelTest, public ::testing::WithParamInterface<StopCase> {};

// A query that stops after its first step leaves the list, the conditions and the check box of
// the previous query; an engine error is not taken for an empty result.
TEST_P(QueryThatStops, ChangesNothing) {
    const StopCase& c = GetParam();
    Add({{"甲", "天河区", "2005-6-1"}});
    Start();
    Query("家庭地址", "天河");
    SetWithin(true);
    Field()->setCurrentIndex(Field()->findText(c.field));
    Keyword()->setText(c.keyword); // pasted
    Click("m_buttonQuery");
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(c.message)) << messages.messages[0].text.toStdString();
    EXPECT_EQ(ListColumn(CustomerTable::COL_GROOM), QStringList{"甲"});
    EXPECT_EQ(panel->Conditions(),
              (QList<QueryCondition>{{CustomerTable::COL_ADDRESS, Comparison::Contains, "天河"}}));
    EXPECT_TRUE(Within()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryThatStops,
    ::testing::Values(StopCase{"NotADigit", "套系金额", "12.5", "必须输入数字！"},
                      // 60,000 bytes of 天, far beyond the longest pattern the engine takes.
                      StopCase{"RejectedByTheEngine", "家庭地址", QString(20000, QChar(0x5929)),
                               "数据库操作失败!"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// In the main window, a dialog, Enter would press a default button and Esc would ask to leave.
TEST_F(FindPanelTest, EnterAndEscInThePanelDoNothing) {
    Add({{"甲", "天河区", "2005-6-1"}});
    db.CopyToMirror();
    access.SetMirrorPath(db.MirrorPath());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    QDialog window;
    auto* findPanel = new CFindPanel(&list, &access, &window, [this] { return today; });
    (new QVBoxLayout(&window))->addWidget(findPanel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* keyword = findPanel->findChild<QLineEdit*>("m_editKeyword");
    auto* query = findPanel->findChild<QPushButton*>("m_buttonQuery");
    Type(keyword, "天河");
    for (QWidget* target : std::initializer_list<QWidget*>{keyword, query})
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
        }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(list.GetItemCount(), 0); // no query ran
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
