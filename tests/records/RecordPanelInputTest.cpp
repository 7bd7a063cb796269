#include "RecordPanelFixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// A record made by "插入记录" shows "00" in every date part. A click into a part selects it, so
// what is typed replaces it.
TEST_F(RecordPanelTest, AClickIntoADatePartSelectsItSoTypingReplacesIt) {
    Start();
    QTest::mouseClick(InsertButton(), Qt::LeftButton);
    const QString id = Ids(db.DbPath()).value(0);
    ASSERT_EQ(Edit("m_editWeddingYear")->text(), "00");

    for (const char* name : {"m_editWeddingYear", "m_editApptMonth", "m_editBirthDay"}) {
        QLineEdit* part = Edit(name);
        QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
        EXPECT_EQ(part->selectedText(), "00") << name;
    }
    QLineEdit* year = Edit("m_editWeddingYear");
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(year->width() - 3, year->height() / 2));
    Type(year, "2025");
    QTest::keyClick(year, Qt::Key_Tab); // on to the month, which Tab selects too
    Type(Edit("m_editWeddingMonth"), "6");
    Leave();

    EXPECT_EQ(year->text(), "2025");
    EXPECT_EQ(Stored(db.DbPath(), id).value(4), "2025-6-00");
    EXPECT_EQ(Stored(db.MirrorPath(), id).value(4), "2025-6-00");
}

// A screen reader names each field by its label, and an on-screen keyboard offers digits where
// nothing else is taken (a dialling pad for the phone).
TEST_F(RecordPanelTest, FieldsAreNamedByTheirLabelsAndTellTheInputMethodWhatTheyTake) {
    Start();
    struct Case {
        const char* field;
        const char* name;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {
        {"m_editGroomName", "先生姓名", Qt::ImhNone},
        {"m_editBrideName", "小姐姓名", Qt::ImhNone},
        {"m_editPhone", "联系电话", Qt::ImhDialableCharactersOnly},
        {"m_editAddress", "家庭地址", Qt::ImhNone},
        {"m_editWeddingYear", "佳期（年）", Qt::ImhDigitsOnly},
        {"m_editWeddingMonth", "佳期（月）", Qt::ImhDigitsOnly},
        {"m_editShootDay", "拍摄时间（日）", Qt::ImhDigitsOnly},
        {"m_comboReceptionist", "接待小姐", Qt::ImhNone},
        {"m_editBirthMonth", "生日（月）", Qt::ImhDigitsOnly},
        {"m_editPackagePrice", "套系金额", Qt::ImhDigitsOnly},
        {"m_comboPackage", "套系名称", Qt::ImhNone},
        {"m_editPackageContent", "套系内容", Qt::ImhNone},
        {"m_editTotalSpending", "前后期消费总额", Qt::ImhDigitsOnly},
        {"m_comboVip", "vip", Qt::ImhNone},
        {"m_editApptDay", "预约时间（日）", Qt::ImhDigitsOnly},
        {"m_comboSatisfaction", "满意度", Qt::ImhNone},
    };
    for (const Case& c : cases) {
        auto* field = panel->findChild<QWidget*>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(accessible, nullptr) << c.field;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.field;
        EXPECT_EQ(field->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly), c.hints)
            << c.field;
    }
}

// Turning the wheel over a drop-down list that does not have the focus changes nothing, in the
// list, the list row or either database; with the focus it chooses as before.
TEST_F(RecordPanelTest, TheWheelChangesADropDownListOnlyWhenItHasTheFocus) {
    const QString id = EditRecord(kSample);
    const auto turnWheel = [](QComboBox* combo) {
        const QPointF at = combo->rect().center();
        QWheelEvent wheel(at, combo->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    };
    Edit("m_editGroomName")->setFocus();
    for (const char* name : {"m_comboReceptionist", "m_comboPackage", "m_comboVip", "m_comboSatisfaction"}) {
        QComboBox* combo = Combo(name);
        const int before = combo->currentIndex();
        turnWheel(combo);
        EXPECT_EQ(combo->currentIndex(), before) << name;
        EXPECT_FALSE(combo->hasFocus()) << name;
    }
    EXPECT_EQ(ListRow(0).value(13), "VIP");
    EXPECT_EQ(Stored(db.DbPath(), id), kSample);
    EXPECT_EQ(Stored(db.MirrorPath(), id), kSample);

    Combo("m_comboVip")->setFocus();
    turnWheel(Combo("m_comboVip"));
    EXPECT_EQ(Combo("m_comboVip")->currentText(), "非贵宾");
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "vip", "非贵宾"));
}

struct PasteCase {
    const char* name;
    const char* edit;
    QString column;
    QString pasted;
    QString stored;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

class PasteOverAField : public RecordPanelTest, public ::testing::WithParamInterface<PasteCase> {};

// The whole text of the field is selected and the clipboard pasted over it, then the field is left.
TEST_P(PasteOverAField, StoresWhatTheFieldTakes) {
    const PasteCase& c = GetParam();
    const QString id = EditRecord(kSample);
    auto* field = Child<QWidget>(c.edit);
    QApplication::clipboard()->setText(c.pasted);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    Leave();

    const QStringList stored = With(kSample, c.column, c.stored);
    EXPECT_EQ(Stored(db.DbPath(), id), stored);
    EXPECT_EQ(Stored(db.MirrorPath(), id), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PasteOverAField,
    ::testing::Values(
        // A paste with no digit in it is refused: the year keeps its text.
        PasteCase{"LettersIntoAYear", "m_editWeddingYear", "佳期", "abc", "2005-10-7"},
        PasteCase{"BlankIntoAPrice", "m_editPackagePrice", "套系金额", " ", "2999"},
        PasteCase{"ChineseIntoAMonth", "m_editShootMonth", "拍摄时间", "三月", "2006-3-15"},
        PasteCase{"FullWidthDigitsIntoAYear", "m_editApptYear", "预约时间", u"２０２５"_s, "2025-1-2"},
        PasteCase{"FullWidthDigitsIntoATotal", "m_editTotalSpending", "前后期消费总额", u"１２０００元"_s,
                  "12000"},
        // Single-line fields drop line breaks, tabs and other control characters.
        PasteCase{"LinesIntoAnAddress", "m_editAddress", "家庭地址", "广州市\r\n天河区\t1号",
                  "广州市天河区1号"},
        PasteCase{"ControlCharactersIntoAName", "m_editGroomName", "新郎姓名", u"王\u0007小\u001b明\u2028"_s,
                  "王小明"},
        PasteCase{"LineBreakIntoAPhone", "m_editPhone", "联系电话", "138\n0013", "1380013"},
        // A number too long for a digits field is refused whole: cut, it would be another number.
        PasteCase{"TooLongNumberIntoAPrice", "m_editPackagePrice", "套系金额", "9223372036854775808", "2999"},
        PasteCase{"TooLongNumberAmongSignsIntoATotal", "m_editTotalSpending", "前后期消费总额",
                  "¥1,234,567元", "12000"},
        PasteCase{"TooLongFullWidthNumberIntoAMonth", "m_editApptMonth", "预约时间", u"１２３"_s, "2006-1-2"},
        // A text too long for the field is cut between whole characters (an emoji sequence is one),
        // and a direction override or isolate whose end the cut took is dropped, so none is left open.
        PasteCase{"FlagCutWhole", "m_editGroomName", "新郎姓名", u"ab\U0001F1E8\U0001F1F3"_s, "ab"},
        PasteCase{"FamilyEmojiCutWhole", "m_editGroomName", "新郎姓名",
                  u"a\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s, "a"},
        PasteCase{"SkinToneCutWhole", "m_editBrideName", "新娘姓名", u"abcd\U0001F44D\U0001F3FD"_s, "abcd"},
        PasteCase{"OverrideLeftOpenDropped", "m_editGroomName", "新郎姓名", u"\u202E王小明\u202C"_s, "王小"},
        PasteCase{"IsolateLeftOpenDropped", "m_editBrideName", "新娘姓名", u"\u2067王小明\u2069"_s, "王小"},
        PasteCase{"OverrideLeftOpenInThePackageContent", "m_editPackageContent", "备注",
                  u"\u202E"_s + QString(130, u'相') + u"\u202C"_s, QString(122, u'相')}),
    [](const auto& info) { return std::string(info.param.name); });

// A number pasted behind the text of a digits field is taken when it fits the room left and
// refused whole when it does not, so the field keeps its number and the record is not changed.
TEST_F(RecordPanelTest, ANumberPastedBehindTheTextIsTakenWholeOrNotAtAll) {
    const QString id = EditRecord(With(kSample, "套系金额", "29"));
    QLineEdit* price = Edit("m_editPackagePrice");
    price->setFocus();
    price->end(false);

    QApplication::clipboard()->setText("9999");
    QTest::keyClick(price, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(price->text(), "29");
    EXPECT_EQ(price->cursorPosition(), 2);
    EXPECT_EQ(panel->Dirty(), 0);
    QApplication::clipboard()->setText("999");
    QTest::keyClick(price, Qt::Key_V, Qt::ControlModifier);
    Leave();

    EXPECT_EQ(price->text(), "29999");
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, "套系金额", "29999"));
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "套系金额", "29999"));
}

TEST_F(RecordPanelTest, FullWidthDigitsFromTheInputMethodBecomeDigits) {
    const QString id = EditRecord(kSample);
    Edit("m_editBirthMonth")->setFocus();
    QTest::keyClick(Edit("m_editBirthMonth"), Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(u"１２"_s);
    QApplication::sendEvent(Edit("m_editBirthMonth"), &commit);
    Leave();

    EXPECT_EQ(Edit("m_editBirthMonth")->text(), "12");
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "生日", "12-15"));
}

TEST_F(RecordPanelTest, ThePackageContentKeepsPastedLineBreaks) {
    const QString id = EditRecord(kBlank);
    QApplication::clipboard()->setText("相册两本\n放大一张");
    Content()->setFocus();
    QTest::keyClick(Content(), Qt::Key_V, Qt::ControlModifier);
    Leave();

    StoredForms::RecordTexts typed;
    typed.Part(CustomerTable::COL_PACKAGE_CONTENT) = "相册两本\n放大一张";
    EXPECT_EQ(Stored(db.DbPath(), id), StoredForms::StoredValues(typed));
}

struct LabelCase {
    const char* label;
    const char* control;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.label;
}

class LabelPlace : public RecordPanelTest, public ::testing::WithParamInterface<LabelCase> {};

// Every label ends a few pixels before its control and stands level with it.
TEST_P(LabelPlace, StandsLevelWithItsControlAndClearOfIt) {
    Start();
    const QRect label = Child<QLabel>(GetParam().label)->geometry();
    const QRect control = Child<QWidget>(GetParam().control)->geometry();
    EXPECT_GE(control.left() - label.right(), 4) << "gap";
    EXPECT_LE(std::abs(label.center().y() - control.center().y()), 2) << "level";
}

INSTANTIATE_TEST_SUITE_P(Editor, LabelPlace,
                         ::testing::Values(LabelCase{"m_labelGroomName", "m_editGroomName"},
                                           LabelCase{"m_labelBrideName", "m_editBrideName"},
                                           LabelCase{"m_labelPhone", "m_editPhone"},
                                           LabelCase{"m_labelAddress", "m_editAddress"},
                                           LabelCase{"m_labelWeddingDate", "m_editWeddingYear"},
                                           LabelCase{"m_labelShootDate", "m_editShootYear"},
                                           LabelCase{"m_labelReceptionist", "m_comboReceptionist"},
                                           LabelCase{"m_labelPackagePrice", "m_editPackagePrice"},
                                           LabelCase{"m_labelPackage", "m_comboPackage"},
                                           LabelCase{"m_labelTotalSpending", "m_editTotalSpending"},
                                           LabelCase{"m_labelVip", "m_comboVip"},
                                           LabelCase{"m_labelApptDate", "m_editApptYear"},
                                           LabelCase{"m_labelSatisfaction", "m_comboSatisfaction"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct DashCase {
    const char* dash;
    const char* before;
    const char* after;
};

void PrintTo(const DashCase& c, std::ostream* os) {
    *os << c.dash;
}

class DashPlace : public RecordPanelTest, public ::testing::WithParamInterface<DashCase> {};

// The "-" between two date parts stands in the room between them, touching neither box.
TEST_P(DashPlace, StandsBetweenTheTwoParts) {
    Start();
    const QRect dash = Child<QLabel>(GetParam().dash)->geometry();
    const QRect before = Edit(GetParam().before)->geometry();
    const QRect after = Edit(GetParam().after)->geometry();
    EXPECT_GE(dash.left(), before.right());
    EXPECT_LE(dash.right(), after.left());
    EXPECT_LE(std::abs(dash.center().y() - before.center().y()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, DashPlace,
    ::testing::Values(DashCase{"m_dashWeddingMonth", "m_editWeddingYear", "m_editWeddingMonth"},
                      DashCase{"m_dashWeddingDay", "m_editWeddingMonth", "m_editWeddingDay"},
                      DashCase{"m_dashShootMonth", "m_editShootYear", "m_editShootMonth"},
                      DashCase{"m_dashShootDay", "m_editShootMonth", "m_editShootDay"},
                      DashCase{"m_dashBirthDay", "m_editBirthMonth", "m_editBirthDay"},
                      DashCase{"m_dashApptMonth", "m_editApptYear", "m_editApptMonth"},
                      DashCase{"m_dashApptDay", "m_editApptMonth", "m_editApptDay"}),
    [](const auto& info) { return std::string(info.param.dash); });

} // namespace
