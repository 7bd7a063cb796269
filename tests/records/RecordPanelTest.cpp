/*
 * Tests for a record panel that edits one customer row of a list, with the edits saved to a main
 * database and a mirror database. Each test builds the databases and the window through the
 * fixture, then selects a row with ShowRow or EditRecord and acts on the panel's widgets by name.
 * Typed text reaches the list cell at once and marks the panel Dirty. Leave then writes the stored
 * forms to both databases, while a combo choice is written at once. The tests also cover layout
 * and tab order, typing and paste limits, combo matching, inserting records, and how failed saves
 * in either database are reported.
 */
#include "RecordPanelFixture.h"
#include "db/core/CustomerTable.h"

#include <gtest/gtest.h>

namespace {

// Rows are added to the two lookup tables before Start, so the combos are filled from the tables
// when the panel opens. The expected lists pin both the order and the content of each combo.
TEST_F(RecordPanelTest, StartsEmptyWithTheChoicesLoadedAndNothingChosen) {
    db.Exec(db.DbPath(), "INSERT INTO 接待小姐 (小姐名字) VALUES ('李娜')");
    db.Exec(db.DbPath(), "INSERT INTO 套系名称 (套系名称) VALUES ('豪华套系')");
    Start();

    // Collects every item text, so a missing, extra or reordered entry fails the comparison.
    const auto entries = [](QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    };
    EXPECT_EQ(entries(Combo("m_comboReceptionist")), (QStringList{"李娜", "王小姐"}));
    EXPECT_EQ(entries(Combo("m_comboPackage")), (QStringList{"豪华套系", "经典套系"}));
    EXPECT_EQ(entries(Combo("m_comboVip")), (QStringList{"VIP", "非贵宾"}));
    EXPECT_EQ(entries(Combo("m_comboSatisfaction")), (QStringList{"差", "非常好", "好", "一般"}));
    // Index -1 means no entry is chosen. A combo that is not editable lets the user pick only from
    // its list.
    for (const char* name : {"m_comboReceptionist", "m_comboPackage", "m_comboVip", "m_comboSatisfaction"}) {
        EXPECT_EQ(Combo(name)->currentIndex(), -1) << name;
        EXPECT_FALSE(Combo(name)->isEditable()) << name;
    }
    for (const char* name : kVisibleEdits)
        EXPECT_EQ(TextOf(Child<QWidget>(name)), "") << name;
    EXPECT_FALSE(AllowBox()->isChecked());
    EXPECT_EQ(AllowBox()->text(), "允许修改");
    EXPECT_EQ(InsertButton()->text(), "插入记录");
    // The record id and birth year edits exist but are hidden. The visible groom edit shows that
    // the hidden state is specific to those two fields.
    EXPECT_FALSE(Edit("m_editRecordId")->isVisible());
    EXPECT_FALSE(Edit("m_editBirthYear")->isVisible());
    EXPECT_TRUE(Edit("m_editGroomName")->isVisible());
}

TEST_F(RecordPanelTest, KeepsTheTemplateArrangementAndTabOrder) {
    AddRecord(kSample);
    Start();
    const QFontMetrics metrics(panel->font());
    // Units of the font, at least 2.3 pixels across, and rows that fit the 122-pixel panel area.
    const double ux = std::max(metrics.averageCharWidth() / 4.0, 2.3);
    // Example: an average char width of 7 gives 7/4 = 1.75, which is raised to ux = 2.3. A height
    // of 16 gives 2, which is capped to uy = 122/77 ≈ 1.584. The groom edit is then expected at
    // (117, 12, 110, 19).
    const double uy = std::min(metrics.height() / 8.0, 122.0 / 77);
    EXPECT_EQ(Edit("m_editGroomName")->geometry(),
              QRect(int(51 * ux), int(8 * uy), int(48 * ux), int(12 * uy)));
    EXPECT_EQ(Content()->geometry(), QRect(int(203 * ux), int(48 * uy), int(76 * ux), int(26 * uy)));
    EXPECT_EQ(InsertButton()->geometry(), QRect(int(391 * ux), int(46 * uy), int(40 * ux), int(26 * uy)));
    // The whole panel measures 439 by 92 units, with the same truncation to int as the child
    // rectangles.
    EXPECT_EQ(panel->size(), QSize(int(439 * ux), int(92 * uy)));

    // The fields are disabled until allow-edit is ticked, and a disabled widget would drop out of
    // the tab chain.
    TickAllowEdit();
    ShowRow(0);
    QStringList order;
    QWidget* focus = Edit("m_editGroomName");
    focus->setFocus();
    // Stops after 24 steps, one per expected name, or sooner if no widget holds the focus.
    for (int i = 0; i < 24 && focus; ++i) {
        order.append(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    EXPECT_EQ(order, (QStringList{"m_editGroomName",      "m_editBrideName",     "m_editPhone",
                                  "m_editAddress",        "m_editWeddingYear",   "m_editWeddingMonth",
                                  "m_editWeddingDay",     "m_editShootYear",     "m_editShootMonth",
                                  "m_editShootDay",       "m_comboReceptionist", "m_editBirthMonth",
                                  "m_editBirthDay",       "m_editPackagePrice",  "m_comboPackage",
                                  "m_editPackageContent", "m_editTotalSpending", "m_comboVip",
                                  "m_editApptYear",       "m_editApptMonth",     "m_editApptDay",
                                  "m_comboSatisfaction",  "m_checkAllowEdit",    "m_buttonInsert"}));
}

// Showing a row fills every field from its cells and leaves Dirty at 0, because loading is not an
// edit.
TEST_F(RecordPanelTest, ShowsTheSelectedRowInTheFields) {
    const QString id = AddRecord(kSample);
    Start();
    ShowRow(0);

    const auto text = [this](const char* name) { return TextOf(Child<QWidget>(name)); };
    EXPECT_EQ(text("m_editGroomName"), "张三");
    EXPECT_EQ(text("m_editBrideName"), "李四");
    EXPECT_EQ(text("m_editPhone"), "13800138000");
    EXPECT_EQ(text("m_editAddress"), "北京路1号");
    EXPECT_EQ((QStringList{text("m_editWeddingYear"), text("m_editWeddingMonth"), text("m_editWeddingDay")}),
              (QStringList{"2005", "10", "7"}));
    EXPECT_EQ((QStringList{text("m_editShootYear"), text("m_editShootMonth"), text("m_editShootDay")}),
              (QStringList{"2006", "3", "15"}));
    EXPECT_EQ(Combo("m_comboReceptionist")->currentText(), "王小姐");
    // A birthday cell gives month and day; the hidden year edit is left as it was.
    EXPECT_EQ((QStringList{text("m_editBirthMonth"), text("m_editBirthDay")}), (QStringList{"3", "15"}));
    EXPECT_EQ(text("m_editBirthYear"), "");
    EXPECT_EQ(text("m_editPackagePrice"), "2999");
    EXPECT_EQ(Combo("m_comboPackage")->currentText(), "经典套系");
    EXPECT_EQ(text("m_editPackageContent"), "相册两本");
    // The hidden record id edit still receives the row's id.
    EXPECT_EQ(text("m_editRecordId"), id);
    EXPECT_EQ(text("m_editTotalSpending"), "12000");
    EXPECT_EQ(Combo("m_comboVip")->currentText(), "VIP");
    EXPECT_EQ((QStringList{text("m_editApptYear"), text("m_editApptMonth"), text("m_editApptDay")}),
              (QStringList{"2006", "1", "2"}));
    EXPECT_EQ(Combo("m_comboSatisfaction")->currentText(), "好");
    EXPECT_EQ(panel->Dirty(), 0);
}

// After every visible edit is emptied, the text fields are stored as "-", numbers as "0", dates as
// "00-00-00" and the birthday as "00-00". The combos keep their choices. The stored row has 15
// values and no id, while the list row has 16 with the id in column 11.
TEST_F(RecordPanelTest, EmptiedFieldsAreStoredInTheirEmptyFormsInBothDatabases) {
    const QString id = EditRecord(kSample);

    for (const char* name : kVisibleEdits)
        ClearByKeys(Child<QWidget>(name));
    Leave();

    const QStringList stored = {"-", "-",        "-", "-", "00-00-00", "00-00-00", "王小姐", "00-00",
                                "0", "经典套系", "-", "0", "VIP",      "00-00-00", "好"};
    EXPECT_EQ(Stored(db.DbPath(), id), stored);
    EXPECT_EQ(Stored(db.MirrorPath(), id), stored);
    // The list shows what was typed: empty texts, and dates with their empty parts.
    EXPECT_EQ(ListRow(0), (QStringList{"", "", "", "", "--", "--", "王小姐", "-", "", "经典套系", "", id, "",
                                       "VIP", "--", "好"}));
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// One date field case: the table column, its starting cell, the edits typed in order, the list
// text expected after typing, and the stored form expected after Leave.
struct DateCase {
    const char* name;
    QString column;
    QString cell;
    QList<QPair<const char*, QString>> typing;
    QString listText;
    QString stored;
};

// Gives gtest the case name to print in failure messages instead of a dump of the struct.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class DateTyping : public RecordPanelTest, public ::testing::WithParamInterface<DateCase> {};

// The list cell follows every keystroke; the table receives the stored form when the field is left.
TEST_P(DateTyping, ShowsTheTypedPartsAndStoresZeroParts) {
    const DateCase& c = GetParam();
    // The list column is the position of the column name in CustomerTable::ColumnNames.
    const QString id = EditRecord(With(kSample, c.column, c.cell));
    const int listColumn = CustomerTable::ColumnNames().indexOf(c.column);

    // Each part edit is focused before typing, the same as a user moving between parts.
    for (const auto& [name, text] : c.typing) {
        Edit(name)->setFocus();
        Type(Edit(name), text);
    }
    EXPECT_EQ(list->GetItemText(0, listColumn), c.listText);

    Leave();
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, c.column, c.stored));
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, c.column, c.stored));
    // Checked again after Leave, because the stored zero form must not be copied back into the
    // list cell.
    EXPECT_EQ(list->GetItemText(0, listColumn), c.listText);
}

// Example: YearOnly starts empty and types 2005. The list then shows "2005--" and the table gets
// "2005-00-00", so each empty part is stored as "00". The birthday has only two parts, so month 3
// gives "3-" and "3-00". Out-of-range parts such as 13 and 45, and leading zeros, are stored
// exactly as typed.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateTyping,
    ::testing::Values(
        DateCase{"YearOnly", "佳期", "", {{"m_editWeddingYear", "2005"}}, "2005--", "2005-00-00"},
        DateCase{"MonthAfterYear", "佳期", "2005--", {{"m_editWeddingMonth", "5"}}, "2005-5-", "2005-5-00"},
        DateCase{"NoRangeCheck",
                 "拍摄时间",
                 "2006--",
                 {{"m_editShootMonth", "13"}, {"m_editShootDay", "45"}},
                 "2006-13-45",
                 "2006-13-45"},
        DateCase{"LeadingZerosAsTyped",
                 "预约时间",
                 "",
                 {{"m_editApptYear", "2007"}, {"m_editApptMonth", "03"}, {"m_editApptDay", "07"}},
                 "2007-03-07",
                 "2007-03-07"},
        DateCase{"BirthdayMonthOnly", "生日", "", {{"m_editBirthMonth", "3"}}, "3-", "3-00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The address is list column 3. Until Leave only the list and the Dirty count change, and the
// table still holds kSample.
TEST_F(RecordPanelTest, TypedTextGoesToTheListAtOnceAndToTheTableWhenTheFieldIsLeft) {
    const QString id = EditRecord(kSample);

    Edit("m_editAddress")->setFocus();
    Type(Edit("m_editAddress"), "8号");
    EXPECT_EQ(list->GetItemText(0, 3), "北京路1号8号");
    EXPECT_EQ(panel->Dirty(), 1);
    EXPECT_EQ(Stored(db.DbPath(), id), kSample);

    Leave();
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, "家庭地址", "北京路1号8号"));
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "家庭地址", "北京路1号8号"));
}

// kBlank holds empty texts, so any write, even of unchanged fields, would replace them with stored
// forms and fail the checks below.
TEST_F(RecordPanelTest, LeavingFieldsWithoutChangingThemWritesNothing) {
    const QString id = EditRecord(kBlank);

    // Tab through every field of the panel and back into the list.
    QWidget* focus = Edit("m_editGroomName");
    focus->setFocus();
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    Leave();

    // A write would have put the stored forms ("-", "00-00-00", ...) in place of the empty texts.
    EXPECT_EQ(Stored(db.DbPath(), id), kBlank);
    EXPECT_EQ(Stored(db.MirrorPath(), id), kBlank);
    EXPECT_EQ(panel->Dirty(), 0);
}

// One limit case: the edit's object name, the text typed or pasted, and the text expected to
// remain.
struct LimitCase {
    const char* name;
    const char* edit;
    QString typed;
    QString kept;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingLimit : public RecordPanelTest, public ::testing::WithParamInterface<LimitCase> {};

// Besides the kept text, the test checks that the focus stays in the edit and that a line edit's
// cursor ends after the kept text.
TEST_P(TypingLimit, StopsTypingAtTheLimit) {
    const LimitCase& c = GetParam();
    EditRecord(kBlank);
    auto* edit = Child<QWidget>(c.edit);

    edit->setFocus();
    Type(edit, c.typed);

    EXPECT_EQ(TextOf(edit), c.kept);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the focus stays in the field";
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        EXPECT_EQ(line->cursorPosition(), c.kept.size());
    }
}

// Limits are counted in bytes with a Chinese character as 2. A name holds 8 bytes, so four Chinese
// characters fit, and after "abcdefg" (7 bytes) one more Chinese character does not. The phone
// holds 50 bytes and the address 100, which is 50 Chinese characters. Package content holds 248
// bytes, which is 124 Chinese characters. Digit fields drop anything else and hold 4 (year), 2
// (month), 5 (price) or 6 (total) digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, TypingLimit,
    ::testing::Values(
        LimitCase{"FourChineseCharactersInEightBytes", "m_editGroomName", "张三李四王", "张三李四"},
        LimitCase{"EightLatinLetters", "m_editBrideName", "abcdefghij", "abcdefgh"},
        LimitCase{"ChineseAfterSevenBytes", "m_editGroomName", "abcdefg张", "abcdefg"},
        LimitCase{"PhoneFiftyBytes", "m_editPhone", QString(60, '1'), QString(50, '1')},
        LimitCase{"AddressHundredBytes", "m_editAddress", QString(60, u'路'), QString(50, u'路')},
        LimitCase{"FourDigitYear", "m_editWeddingYear", "12345", "1234"},
        LimitCase{"DigitsOnly", "m_editShootYear", "2a0b0-5", "2005"},
        LimitCase{"TwoDigitMonth", "m_editApptMonth", "123", "12"},
        LimitCase{"FiveDigitPrice", "m_editPackagePrice", "123456", "12345"},
        LimitCase{"SixDigitTotal", "m_editTotalSpending", "1234567", "123456"},
        LimitCase{"ChineseIntoADigitsField", "m_editBirthDay", "三1", "1"},
        LimitCase{"PackageContent248Bytes", "m_editPackageContent", QString(250, 'x'), QString(248, 'x')},
        LimitCase{"PackageContentChinese", "m_editPackageContent", QString(125, u'相'), QString(124, u'相')}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses LimitCase, but the text arrives through the clipboard and Ctrl+V instead of keystrokes.
class PastedText : public RecordPanelTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PastedText, IsCutToTheLimitAndToDigits) {
    const LimitCase& c = GetParam();
    EditRecord(kBlank);
    auto* edit = Child<QWidget>(c.edit);
    QApplication::clipboard()->setText(c.typed);

    edit->setFocus();
    // Ctrl+V is used rather than setting the text directly, so the paste is handled as a user's
    // paste.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(TextOf(edit), c.kept);
    // List column 0 must match the groom edit in every case. This shows a pasted name reaching the
    // list, and shows a paste into another field leaving that column alone.
    EXPECT_EQ(list->GetItemText(0, 0), TextOf(Edit("m_editGroomName")));
}

// Example: 王小明张三丰 is 6 characters, or 12 bytes, and is cut to the first 4, which is 8 bytes.
// "¥2,999元" keeps only its digits, 2999.
INSTANTIATE_TEST_SUITE_P(
    Fields, PastedText,
    ::testing::Values(LimitCase{"ChineseName", "m_editGroomName", "王小明张三丰", "王小明张"},
                      LimitCase{"YearFromMixedText", "m_editWeddingYear", "x1a2b3c4", "1234"},
                      LimitCase{"PriceDigits", "m_editPackagePrice", "¥2,999元", "2999"},
                      LimitCase{"PackageContent", "m_editPackageContent", QString(130, u'相'),
                                QString(124, u'相')}),
    [](const auto& info) { return std::string(info.param.name); });

// A key refused at the limit changes nothing, so the record is not marked changed.
TEST_F(RecordPanelTest, TypingIntoAFullFieldChangesNothing) {
    // The wedding year already holds 4 digits and the content 124 Chinese characters (248 bytes),
    // so both fields start at their limits.
    const QStringList record = With(With(kSample, "佳期", "2005--"), "备注", QString(124, u'相'));
    const QString id = EditRecord(record);

    Edit("m_editWeddingYear")->setFocus();
    Edit("m_editWeddingYear")->end(false); // the focus selected the part; typing goes behind it
    Type(Edit("m_editWeddingYear"), "9");
    EXPECT_EQ(Edit("m_editWeddingYear")->text(), "2005");
    EXPECT_EQ(panel->Dirty(), 0);
    Content()->setFocus();
    Content()->moveCursor(QTextCursor::End);
    Type(Content(), "x");
    EXPECT_EQ(Content()->toPlainText(), QString(124, u'相'));
    EXPECT_EQ(panel->Dirty(), 0);
    Leave();

    // Neither refused key marked the record, so Leave writes nothing and the row is unchanged.
    EXPECT_EQ(Stored(db.DbPath(), id), record);
}

// Only typing is held to the limits: a stored text longer than its field's limit is shown and
// written back whole, and typing can shorten it but not lengthen it.
TEST_F(RecordPanelTest, TextsLongerThanTheTypingLimitAreShownAndKeptWhole) {
    // 欧阳娜娜娜 is 5 characters, or 10 bytes, which is over the 8-byte name limit.
    const QString id = EditRecord(With(kSample, "新郎姓名", "欧阳娜娜娜"));
    QLineEdit* groom = Edit("m_editGroomName");
    EXPECT_EQ(groom->text(), "欧阳娜娜娜");

    // A change to another field forces a save. The check below shows the over-long name written
    // back unshortened beside the new phone.
    Edit("m_editPhone")->setFocus();
    Type(Edit("m_editPhone"), "9");
    Leave();
    EXPECT_EQ(Stored(db.DbPath(), id),
              With(With(kSample, "新郎姓名", "欧阳娜娜娜"), "联系电话", "138001380009"));

    groom->setFocus();
    groom->end(false);
    Type(groom, "a");
    EXPECT_EQ(groom->text(), "欧阳娜娜娜");
    // One Backspace leaves 4 characters, or 8 bytes, and the list cell follows the shorter text at
    // once.
    QTest::keyClick(groom, Qt::Key_Backspace);
    EXPECT_EQ(groom->text(), "欧阳娜娜");
    EXPECT_EQ(list->GetItemText(0, 0), "欧阳娜娜");
}

// Package content is list column 10. Return adds a newline there, and the newline is kept in the
// list and in the table.
TEST_F(RecordPanelTest, EnterStartsANewLineInThePackageContentOnly) {
    const QString id = EditRecord(kBlank);

    Content()->setFocus();
    Type(Content(), "a");
    QTest::keyClick(Content(), Qt::Key_Return);
    Type(Content(), "b");
    EXPECT_EQ(Content()->toPlainText(), "a\nb");
    EXPECT_EQ(list->GetItemText(0, 10), "a\nb");
    Leave();
    // Only the content is set, so StoredValues gives the stored forms of empty texts for every
    // other column.
    StoredForms::RecordTexts typed;
    typed.Part(CustomerTable::COL_PACKAGE_CONTENT) = "a\nb";
    EXPECT_EQ(Stored(db.DbPath(), id), StoredForms::StoredValues(typed));

    // Return, Enter and Escape in a line edit must neither close the window nor trigger an insert.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        Edit("m_editGroomName")->setFocus();
        QTest::keyClick(Edit("m_editGroomName"), Qt::Key(key));
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(list->GetItemCount(), 1) << "Enter inserted no record";
}

// The cell 李娜 is the start of the table entry 李娜娜, so the combo selects that entry. A count of 2
// shows that no entry was added for 李娜.
TEST_F(RecordPanelTest, ReceptionistCellHoldingTheStartOfALongerNameSelectsTheLongerName) {
    db.Exec(db.DbPath(), "INSERT INTO 接待小姐 (小姐名字) VALUES ('李娜娜')");
    const QString id = EditRecord(With(kSample, "小姐名字", "李娜"));

    EXPECT_EQ(Combo("m_comboReceptionist")->currentText(), "李娜娜");
    EXPECT_EQ(Combo("m_comboReceptionist")->count(), 2);

    Edit("m_editPhone")->setFocus();
    Type(Edit("m_editPhone"), "9");
    Leave();
    // The save writes the combo's text, so the receptionist cell in the table becomes 李娜娜.
    EXPECT_EQ(Stored(db.DbPath(), id), With(With(kSample, "小姐名字", "李娜娜"), "联系电话", "138001380009"));
    EXPECT_EQ(list->GetItemText(0, 6), "李娜") << "a save does not touch the list";
}

// Neither name is in its lookup table, so each is inserted at index 0 and selected. The count of 2
// is the existing table entry plus the added name.
TEST_F(RecordPanelTest, NamesNotInTheListsGoInAtTheTopAndAreSelected) {
    AddRecord(With(With(kSample, "小姐名字", "赵敏"), "套系名称", "婚纱套系"));
    Start();
    ShowRow(0);

    for (const auto& [name, text] :
         {std::pair{"m_comboReceptionist", "赵敏"}, std::pair{"m_comboPackage", "婚纱套系"}}) {
        EXPECT_EQ(Combo(name)->count(), 2) << name;
        EXPECT_EQ(Combo(name)->itemText(0), text) << name;
        EXPECT_EQ(Combo(name)->currentIndex(), 0) << name;
    }
}

// One combo case: the column and cell of the record, the combo to check, and the index expected
// after ShowRow.
struct ChoiceCase {
    const char* name;
    QString column;
    QString cell;
    const char* combo;
    int index;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class ChoiceShown : public RecordPanelTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceShown, SelectsTheEntryTheSearchFinds) {
    const ChoiceCase& c = GetParam();
    AddRecord(With(kSample, c.column, c.cell));
    Start();
    ShowRow(0);
    EXPECT_EQ(Combo(c.combo)->currentIndex(), c.index);
}

// The satisfaction entries are 差, 非常好, 好, 一般. "非常" matches the start of index 1, "差" is index 0,
// and "很差" or an empty cell selects nothing (-1). The VIP match ignores case, so "vip" selects
// "VIP".
INSTANTIATE_TEST_SUITE_P(
    Cells, ChoiceShown,
    ::testing::Values(ChoiceCase{"SatisfactionNoMatch", "满意度", "很差", "m_comboSatisfaction", -1},
                      ChoiceCase{"SatisfactionEmpty", "满意度", "", "m_comboSatisfaction", -1},
                      ChoiceCase{"SatisfactionPrefix", "满意度", "非常", "m_comboSatisfaction", 1},
                      ChoiceCase{"SatisfactionFirstEntryLast", "满意度", "差", "m_comboSatisfaction", 0},
                      ChoiceCase{"VipWithoutRegardToCase", "vip", "vip", "m_comboVip", 0},
                      ChoiceCase{"NotVip", "vip", "非贵宾", "m_comboVip", 1},
                      ChoiceCase{"VipEmpty", "vip", "", "m_comboVip", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Down moves satisfaction from 好 (index 2) to 一般 (index 3). The choice reaches the list and both
// databases without a Leave, and Dirty stays 0.
TEST_F(RecordPanelTest, AChoiceOfTheUserIsWrittenAtOnce) {
    const QString id = EditRecord(kSample);

    QComboBox* satisfaction = Combo("m_comboSatisfaction");
    satisfaction->setFocus();
    QTest::keyClick(satisfaction, Qt::Key_Down);

    EXPECT_EQ(satisfaction->currentText(), "一般");
    EXPECT_EQ(list->GetItemText(0, 15), "一般");
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, "满意度", "一般"));
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "满意度", "一般"));
    EXPECT_EQ(panel->Dirty(), 0);
}

// A second row is added to the selection. The fields are disabled but keep the first row's texts,
// while the allow box and the insert button stay enabled.
TEST_F(RecordPanelTest, TwoSelectedRowsDisableTheFieldsAndKeepTheirTexts) {
    AddRecord(With(kSample, "新郎姓名", "甲"));
    EditRecord(With(kSample, "新郎姓名", "乙"));
    ASSERT_EQ(Edit("m_editGroomName")->text(), "乙");

    list->selectionModel()->select(list->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    panel->ShowSelectedRecord();

    for (const char* name : kDataControls)
        EXPECT_FALSE(Child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(AllowBox()->isEnabled());
    EXPECT_TRUE(InsertButton()->isEnabled());
    EXPECT_EQ(Edit("m_editGroomName")->text(), "乙");
}

// Without the allow-edit tick the fields are disabled. The list cell is changed behind the panel,
// so the 王五 seen after ticking proves the row is read again.
TEST_F(RecordPanelTest, AllowEditBoxDecidesWhetherTheFieldsAreEnabled) {
    AddRecord(kSample);
    Start();
    ShowRow(0);
    for (const char* name : kDataControls)
        EXPECT_FALSE(Child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(Edit("m_editGroomName")->text(), "张三");

    list->SetItemText(0, 0, "王五");
    TickAllowEdit();
    for (const char* name : kDataControls)
        EXPECT_TRUE(Child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(Edit("m_editGroomName")->text(), "王五") << "the record is shown again";

    TickAllowEdit();
    EXPECT_FALSE(Edit("m_editGroomName")->isEnabled());
    // Disabling the fields directly also leaves the allow box and the insert button enabled.
    panel->EnableFields(false);
    EXPECT_TRUE(AllowBox()->isEnabled());
    EXPECT_TRUE(InsertButton()->isEnabled());
}

// Insert works with the allow box unticked. The stored row uses the stored forms, while the list
// row shows "" for texts but "00-00-00" for dates and "0" for numbers. VIP and satisfaction stay
// empty in both, and the new row is selected with the groom edit focused.
TEST_F(RecordPanelTest, InsertIntoAnEmptyTableOpensTheNewRecordForTyping) {
    db.Exec(db.DbPath(), "INSERT INTO 接待小姐 (小姐名字) VALUES ('李娜')");
    Start();
    ASSERT_FALSE(AllowBox()->isChecked());

    QTest::mouseClick(InsertButton(), Qt::LeftButton);

    const QStringList ids = Ids(db.DbPath());
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(Ids(db.MirrorPath()), ids);
    // Nothing was chosen, so the first receptionist of the table is taken; the package is always the first.
    const QStringList stored = {"-", "-",        "-", "-", "00-00-00", "00-00-00", "王小姐", "00-00",
                                "0", "经典套系", "-", "0", "",         "00-00-00", ""};
    EXPECT_EQ(Stored(db.DbPath(), ids[0]), stored);
    EXPECT_EQ(Stored(db.MirrorPath(), ids[0]), stored);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(ListRow(0), (QStringList{"", "", "", "", "00-00-00", "00-00-00", "王小姐", "00-00", "0",
                                       "经典套系", "", ids[0], "0", "", "00-00-00", ""}));
    EXPECT_EQ(list->SelectedRows(), QList<int>{0});
    EXPECT_EQ(list->GetSelectionMark(), 0);
    for (const char* name : kDataControls)
        EXPECT_TRUE(Child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(QApplication::focusWidget(), Edit("m_editGroomName"));
    EXPECT_EQ(Edit("m_editGroomName")->text(), "");
    EXPECT_EQ(Edit("m_editRecordId")->text(), ids[0]);
    EXPECT_EQ(Combo("m_comboReceptionist")->currentText(), "王小姐");
    EXPECT_EQ(panel->Dirty(), 0);

    // The first leave writes the panel's stored forms.
    Type(Edit("m_editGroomName"), "Tom");
    Leave();
    EXPECT_EQ(Stored(db.DbPath(), ids[0]), With(stored, "新郎姓名", "Tom"));
}

// The groom edit still holds an unsaved "X". Insert must save it to the shown record before adding
// the new one, and the new record takes the receptionist shown, 李娜.
TEST_F(RecordPanelTest, InsertTakesTheReceptionistShownAndWritesThePendingChangeFirst) {
    db.Exec(db.DbPath(), "INSERT INTO 接待小姐 (小姐名字) VALUES ('李娜')");
    db.Exec(db.DbPath(), "INSERT INTO 套系名称 (套系名称) VALUES ('豪华套系')");
    const QString shown = AddRecord(With(With(kSample, "小姐名字", "李娜"), "套系名称", "豪华套系"));
    Start();
    TickAllowEdit();
    ShowRow(0);
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");

    // As from the menu, while the name edit still has the focus.
    panel->InsertRecord();

    EXPECT_EQ(Stored(db.DbPath(), shown),
              With(With(With(kSample, "小姐名字", "李娜"), "套系名称", "豪华套系"), "新郎姓名", "张三X"));
    const QStringList ids = Ids(db.DbPath());
    ASSERT_EQ(ids.size(), 2);
    const QStringList added = Stored(db.DbPath(), ids[1]);
    // A stored row has 15 values. Index 6 is the receptionist and index 9 the package.
    ASSERT_EQ(added.size(), 15);
    EXPECT_EQ(added[6], "李娜");
    EXPECT_EQ(added[9], "经典套系");
    EXPECT_EQ(Stored(db.MirrorPath(), ids[1]), added);
    ASSERT_EQ(list->GetItemCount(), 2);
    // The new record goes to list row 0 and the edited record moves to row 1. The panel then shows
    // the new record's id.
    EXPECT_EQ(list->GetItemText(0, 11), ids[1]);
    EXPECT_EQ(list->GetItemText(1, 0), "张三X");
    EXPECT_EQ(list->SelectedRows(), QList<int>{0});
    EXPECT_EQ(Edit("m_editRecordId")->text(), ids[1]);
}

// With both lookup tables empty, insert still adds a record with empty receptionist and package
// texts and shows no message.
TEST_F(RecordPanelTest, InsertWithNoReceptionistsOrPackagesTakesEmptyTexts) {
    db.Exec(db.DbPath(), "DELETE FROM 接待小姐");
    db.Exec(db.DbPath(), "DELETE FROM 套系名称");
    Start();

    QTest::mouseClick(InsertButton(), Qt::LeftButton);

    EXPECT_TRUE(messages.messages.isEmpty());
    const QStringList ids = Ids(db.DbPath());
    ASSERT_EQ(ids.size(), 1);
    const QStringList added = Stored(db.DbPath(), ids[0]);
    ASSERT_EQ(added.size(), 15);
    EXPECT_EQ(added[6], "");
    EXPECT_EQ(added[9], "");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 11), ids[0]);
    EXPECT_EQ(QApplication::focusWidget(), Edit("m_editGroomName"));
}

// With the connection closed and the database file removed, insert shows two messages in order and
// adds no list row.
TEST_F(RecordPanelTest, InsertWithoutAConnectionSaysSoAndAddsNothing) {
    Start();
    access.Close();
    QFile::remove(db.DbPath());

    QTest::mouseClick(InsertButton(), Qt::LeftButton);

    EXPECT_EQ(messages.messages, (QList<Message>{{"没有找到数据库!", ProgramInfo::ProgramName(),
                                                  MessageButtons::Ok, MessageIcon::Exclamation},
                                                 {"连接数据库失败！", ProgramInfo::ProgramName(),
                                                  MessageButtons::Ok, MessageIcon::None}}));
    EXPECT_EQ(list->GetItemCount(), 0);
}

// The row is deleted from both databases while a change is pending. Leave must not recreate it or
// report an error, and it clears Dirty.
TEST_F(RecordPanelTest, ARecordDeletedMeanwhileIsNeitherWrittenNorBroughtBack) {
    const QString id = EditRecord(kSample);
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        db.Exec(path, "DELETE FROM 列表 WHERE 编号 = ?", {id});

    Leave();

    EXPECT_TRUE(Ids(db.DbPath()).isEmpty());
    EXPECT_TRUE(Ids(db.MirrorPath()).isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(panel->Dirty(), 0);
}

// With the database file moved away, Leave reports that it is missing, keeps Dirty at 1 and keeps
// the typed text in the list.
TEST_F(RecordPanelTest, ASaveWithoutAConnectionKeepsTheChangeForTheNextLeave) {
    const QString id = EditRecord(kSample);
    access.Close();
    const QString saved = db.ProgramDir() + "/saved.mdb";
    QFile::rename(db.DbPath(), saved);
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");

    Leave();
    EXPECT_EQ(messages.Texts(), QStringList{"没有找到数据库!"});
    EXPECT_EQ(panel->Dirty(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "张三X");

    // With the file restored, leaving a field without typing is enough to write the kept change to
    // both databases.
    QFile::rename(saved, db.DbPath());
    Edit("m_editPhone")->setFocus();
    Leave();
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, "新郎姓名", "张三X"));
    EXPECT_EQ(Stored(db.MirrorPath(), id), With(kSample, "新郎姓名", "张三X"));
}

// One failure case: its name and a statement run on one database after the record is opened.
struct FailureCase {
    const char* name;
    QString statement;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// SQLite triggers that abort every update, or every insert, on 列表 with the engine error "disk is
// full".
const QString kRefuseUpdates =
    "CREATE TRIGGER refuse BEFORE UPDATE ON 列表 BEGIN SELECT RAISE(ABORT, 'disk is full'); END";
const QString kRefuseInserts =
    "CREATE TRIGGER refuse BEFORE INSERT ON 列表 BEGIN SELECT RAISE(ABORT, 'disk is full'); END";

class EngineErrorOnSave : public RecordPanelTest, public ::testing::WithParamInterface<FailureCase> {};

// When the customer database refuses the save, the engine's error is shown once per attempt; the
// typed text stays in the list row and the record stays marked changed, so the next leave tries
// again.
TEST_P(EngineErrorOnSave, IsReportedAndTheChangeIsKept) {
    EditRecord(kSample);
    db.Exec(db.DbPath(), GetParam().statement);
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");

    Leave();
    ASSERT_EQ(messages.messages.size(), 1);
    // Only the start of the text is compared, because the engine's own error detail follows it.
    EXPECT_TRUE(messages.messages[0].text.startsWith(EngineError().text))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].caption, EngineError().caption);
    EXPECT_EQ(panel->Dirty(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "张三X");
    EXPECT_EQ(Edit("m_editGroomName")->text(), "张三X");

    // Leaving again without typing still retries the save, which fails again and adds a second
    // message.
    Edit("m_editPhone")->setFocus();
    Leave();
    EXPECT_EQ(messages.messages.size(), 2) << "the next leave tries again";
    EXPECT_EQ(panel->Dirty(), 1);
}

INSTANTIATE_TEST_SUITE_P(Main, EngineErrorOnSave,
                         ::testing::Values(FailureCase{"TableGone", "DROP TABLE 列表"},
                                           FailureCase{"UpdateRefused", kRefuseUpdates}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same failure statements, plus a delete of every row, run on the mirror only.
class MirrorErrorOnSave : public RecordPanelTest, public ::testing::WithParamInterface<FailureCase> {};

// When only the mirror refuses, the record is saved: the user is told once that the mirror copy
// failed, and later saves reach the customer database without another message.
TEST_P(MirrorErrorOnSave, IsReportedOnceAndTheRecordIsSaved) {
    const QString id = EditRecord(kSample);
    db.Exec(db.MirrorPath(), GetParam().statement);
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");

    Leave();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("同步数据库操作失败!"))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(Stored(db.DbPath(), id), With(kSample, "新郎姓名", "张三X"));

    // The second save reaches the main database, and the message count stays at 1.
    Edit("m_editPhone")->setFocus();
    Type(Edit("m_editPhone"), "9");
    Leave();
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(Stored(db.DbPath(), id), With(With(kSample, "新郎姓名", "张三X"), "联系电话", "138001380009"));
    EXPECT_TRUE(access.MirrorInStep().isEmpty()) << "the next refresh copies the mirror afresh";
}

INSTANTIATE_TEST_SUITE_P(Mirror, MirrorErrorOnSave,
                         ::testing::Values(FailureCase{"TableGone", "DROP TABLE 列表"},
                                           FailureCase{"RowGone", "DELETE FROM 列表"},
                                           FailureCase{"UpdateRefused", kRefuseUpdates}),
                         [](const auto& info) { return std::string(info.param.name); });

// A message box takes the focus, so the field that has it is left again while the box shows;
// that must not start a second save of the same change: one failure, one message.
TEST_F(RecordPanelTest, AFailedSaveShowsOneMessageThoughTheBoxTakesTheFocus) {
    // whileShown runs while a message is shown. It activates another window, so the edit loses the
    // focus during the message the way a real box would take it.
    EditRecord(kSample);
    db.Exec(db.DbPath(), kRefuseUpdates);
    QWidget box;
    messages.whileShown = [&box] {
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    };
    Edit("m_editGroomName")->setFocus();
    Type(Edit("m_editGroomName"), "X");

    // A single Tab leaves the field, and the box then takes the focus again during the failure
    // message.
    QTest::keyClick(Edit("m_editGroomName"), Qt::Key_Tab);

    EXPECT_EQ(messages.messages.size(), 1) << messages.Texts().join(" | ").toStdString();
    EXPECT_EQ(panel->Dirty(), 1);
}

// Inserting with the mirror's disk full: each record reaches the customer database and shows in
// the list; the user learns once that the mirror copy failed.
TEST_F(RecordPanelTest, InsertsTheMirrorRefusesReachTheDatabaseAndTheList) {
    // The mirror refuses every insert. Each of the three clicks still adds a record to the main
    // database and to the list, with ids 1 to 3.
    Start();
    db.Exec(db.MirrorPath(), kRefuseInserts);

    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(InsertButton(), Qt::LeftButton);

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, "同步数据库操作失败!\r\n错误信息:disk is "
                                         "full\r\n数据库中的数据完好，同步数据库将在下次启动时重新复制。");
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Ids(db.DbPath()), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(Ids(db.MirrorPath()).isEmpty());
    // The newest record, id 3, is at list row 0, because each insert puts its record at the top.
    EXPECT_EQ(list->GetItemText(0, CustomerTable::COL_ID), "3");
}

} // namespace
