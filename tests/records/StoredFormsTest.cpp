/*
 * Tests the conversions between list row texts, the RecordTexts parts passed to StoredValues and
 * the fifteen values stored per record. It also tests the rules that decide what a limited field
 * keeps after an edit. Date texts split into three parts, and the parts join back into stored
 * values with placeholders where they are empty. A list row is checked against a stored record,
 * and a prefix search picks the entry that typed text selects. LimitTypedText and AddsNoDigit
 * settle the text, the cursor and whether a change to a digits field is refused.
 */
#include "records/StoredForms.h"
#include "common/widgets/LimitedTextValidator.h"
#include "db/core/CustomerTable.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace StoredForms;
using namespace Qt::StringLiterals;

struct SplitCase {
    const char* name;
    QString text;
    QStringList parts;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitDate : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitDate, GivesThreeParts) {
    // Only the first three parts are compared, so the test holds however many parts SplitDateText
    // returns beyond them.
    const auto parts = SplitDateText(GetParam().text);
    EXPECT_EQ((QStringList{parts[0], parts[1], parts[2]}), GetParam().parts);
}

// The text splits at its first two dashes only, and anything after them stays in the third part.
// Missing parts come back empty. No part is checked, so "00" and a five-digit year pass through as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitDate,
    ::testing::Values(SplitCase{"FullDate", "2005-10-7", {"2005", "10", "7"}},
                      SplitCase{"ZeroFilled", "2005-03-07", {"2005", "03", "07"}},
                      SplitCase{"EmptyStoredDate", "00-00-00", {"00", "00", "00"}},
                      SplitCase{"Birthday", "3-15", {"3", "15", ""}}, SplitCase{"Empty", "", {"", "", ""}},
                      SplitCase{"LoneDash", "-", {"", "", ""}},
                      SplitCase{"YearTypedAlone", "2005--", {"2005", "", ""}},
                      SplitCase{"DayWithoutMonth", "2005--7", {"2005", "", "7"}},
                      SplitCase{"NoDash", "2005", {"2005", "", ""}},
                      // Texts the editor never writes are kept whole, so a save gives them back.
                      SplitCase{"MoreThanThreeParts", "1-2-3-4", {"1", "2", "3-4"}},
                      SplitCase{"LongPart", "20051-1-1", {"20051", "1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    RecordTexts texts;
    QStringList values;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredRecord : public ::testing::TestWithParam<StoredCase> {};

// StoredValues must return the values as a QStringList, in the order StoredColumnNames gives.
TEST_P(StoredRecord, GivesTheFifteenStoredValues) {
    EXPECT_EQ(StoredValues(GetParam().texts), GetParam().values);
}

// In AllEmpty, each kind of empty field gets its own placeholder: "-" for some text columns, ""
// for others, "0" for amounts, and "00-00-00" or "00-00" for dates. In AllFilled, twenty-two parts
// become fifteen values, with each date's parts joined by dashes.
INSTANTIATE_TEST_SUITE_P(
    Records, StoredRecord,
    ::testing::Values(StoredCase{"AllEmpty",
                                 {},
                                 {"-", "-", "-", "-", "00-00-00", "00-00-00", "", "00-00", "0", "", "-", "0",
                                  "", "00-00-00", ""}},
                      StoredCase{
                          "AllFilled",
                          {"张三",   "李四", "13800",  "北京路1号", "2005", "10",    "7",        "2005",
                           "03",     "07",   "王小姐", "3",         "15",   "2999",  "经典套系", "相册\n两本",
                           "123456", "VIP",  "2006",   "1",         "2",    "非常好"},
                          {"张三", "李四", "13800", "北京路1号", "2005-10-7", "2005-03-07", "王小姐", "3-15",
                           "2999", "经典套系", "相册\n两本", "123456", "VIP", "2006-1-2", "非常好"}},
                      StoredCase{"YearOnly",
                                 [] {
                                     // Only one part of each date is set. An empty part becomes
                                     // "00", while a filled part stays as typed without padding,
                                     // so birthday part 1 set to "9" gives "00-9".
                                     RecordTexts t;
                                     t.Part(CustomerTable::COL_WEDDING, 0) = "2005";
                                     t.Part(CustomerTable::COL_BIRTHDAY, 1) = "9";
                                     t.Part(CustomerTable::COL_APPOINTMENT, 1) = "12";
                                     return t;
                                 }(),
                                 {"-", "-", "-", "-", "2005-00-00", "00-00-00", "", "00-9", "0", "", "-", "0",
                                  "", "00-12-00", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// StoredValues above yields these fifteen columns in the same order.
TEST(StoredColumns, AreTheFifteenColumnsButTheKeyInListOrder) {
    EXPECT_EQ(
        CustomerTable::StoredColumnNames(),
        (QStringList{"新郎姓名", "新娘姓名", "联系电话", "家庭地址", "佳期", "拍摄时间", "小姐名字", "生日",
                     "套系金额", "套系名称", "备注", "前后期消费总额", "vip", "预约时间", "满意度"}));
}

// Unlike StoredValues, the list text joins the parts as they stand, with no "00", so empty parts
// leave dashes side by side.
TEST(ListDateText, ShowsThePartsAsTheyStand) {
    EXPECT_EQ(ListDateText("2005", "", ""), "2005--");
    EXPECT_EQ(ListDateText("2005", "5", ""), "2005-5-");
    EXPECT_EQ(ListDateText("", "", ""), "--");
    EXPECT_EQ(ListBirthdayText("3", ""), "3-");
    EXPECT_EQ(ListBirthdayText("", ""), "-");
}

// Only columns 0 to 3 and 10 turn a stored "-" into an empty cell. The other columns checked keep
// it, and any text other than "-" shows unchanged.
TEST(NewRecordCellText, ShowsTheStoredDashEmptyInTheTextColumnsOnly) {
    for (int column : {0, 1, 2, 3, 10})
        EXPECT_EQ(NewRecordCellText(column, "-"), "") << column;
    for (int column : {4, 6, 7, 8, 9, 11, 12, 13, 14, 15})
        EXPECT_EQ(NewRecordCellText(column, "-"), "-") << column;
    EXPECT_EQ(NewRecordCellText(0, "张三"), "张三");
    EXPECT_EQ(NewRecordCellText(4, "00-00-00"), "00-00-00");
}

// A list row (sixteen texts in list order) and a stored record compared: the row shows the record
// when each cell holds the stored text or what a save of the row stores.
struct ShowsStoredCase {
    const char* name;
    QStringList row;
    QStringList stored;
    bool shows;
};

void PrintTo(const ShowsStoredCase& c, std::ostream* os) {
    *os << c.name;
}

// The same sixteen cells serve as both the row and the stored record. Each case changes one or two
// cells with WithCell.
const QStringList kStoredRow = {"张三",   "李四", "13800",    "北京路1号", "2005-00-00", "00-00-00",
                                "王小姐", "3-15", "2999",     "经典套系",  "-",          "7",
                                "0",      "VIP",  "2006-1-2", "好"};

// The row is taken by value, so kStoredRow itself stays unchanged between cases.
QStringList WithCell(QStringList row, int column, const QString& text) {
    row[column] = text;
    return row;
}

class RowAgainstStored : public ::testing::TestWithParam<ShowsStoredCase> {};

TEST_P(RowAgainstStored, ShowsTheRecordOrNot) {
    EXPECT_EQ(RowShowsStored(GetParam().row, GetParam().stored), GetParam().shows);
}

using namespace CustomerTable;
// A row that differs from the record still shows it when saving the row would store the record's
// text. A differing name, date or choice does not show it.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowAgainstStored,
    ::testing::Values(
        ShowsStoredCase{"SameTexts", kStoredRow, kStoredRow, true},
        // A date typed as a year alone and saved: the row shows "2005--", the record holds "2005-00-00".
        ShowsStoredCase{"TypedDateSaved", WithCell(kStoredRow, COL_WEDDING, "2005--"), kStoredRow, true},
        // A new record's stored "-" shows as an empty cell.
        ShowsStoredCase{"NewRecordsEmptyText", WithCell(kStoredRow, COL_PACKAGE_CONTENT, ""), kStoredRow,
                        true},
        ShowsStoredCase{"EmptyNumberSavedAsZero", WithCell(kStoredRow, COL_TOTAL_SPENDING, ""), kStoredRow,
                        true},
        ShowsStoredCase{"AnotherName", kStoredRow, WithCell(kStoredRow, COL_GROOM, "赵六"), false},
        ShowsStoredCase{"AnotherDate", WithCell(kStoredRow, COL_WEDDING, "2005--"),
                        WithCell(kStoredRow, COL_WEDDING, "2005-10-00"), false},
        ShowsStoredCase{"AnotherChoice", kStoredRow, WithCell(kStoredRow, COL_VIP, "非贵宾"), false},
        // A stored text the editor never writes is still current when the row shows it as it is.
        ShowsStoredCase{"OddStoredDateShownAsItIs",
                        WithCell(WithCell(kStoredRow, COL_SHOOT, "-"), COL_WEDDING, "2005--"),
                        WithCell(kStoredRow, COL_SHOOT, "-"), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SearchCase {
    const char* name;
    QStringList entries;
    QString text;
    int index;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefixSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PrefixSearch, FindsTheEntry) {
    EXPECT_EQ(FindPrefixEntry(GetParam().entries, GetParam().text), GetParam().index);
}

// The search starts at the second entry and wraps to the first. With {"a", "b", "ab", "abc"} and
// "a", entry 1 fails and entry 2 matches, giving 2. Letters match regardless of case. An empty
// text matches nothing, even though every entry begins with it.
INSTANTIATE_TEST_SUITE_P(
    Entries, PrefixSearch,
    ::testing::Values(SearchCase{"StartsAtTheSecondEntry", {"王小姐", "王小姐二", "李娜"}, "王小姐", 1},
                      SearchCase{"WrapsToTheFirstEntry", {"王小姐", "李娜", "张敏"}, "王", 0},
                      SearchCase{"FirstMatchAfterTheFirstEntryWins", {"a", "b", "ab", "abc"}, "a", 2},
                      SearchCase{"PrefixOfALongerName", {"张敏", "李娜娜"}, "李娜", 1},
                      SearchCase{"LettersWithoutRegardToCase", {"VIP", "非贵宾"}, "vip", 0},
                      SearchCase{"OnlyEntry", {"王小姐"}, "王小姐", 0},
                      SearchCase{"NoEntryBeginsWithIt", {"非常好", "好", "一般", "差"}, "很差", -1},
                      SearchCase{"LongerThanEveryEntry", {"好"}, "好极了", -1},
                      SearchCase{"EmptyList", {}, "王", -1},
                      SearchCase{"EmptyTextBeginsNone", {"VIP", "非贵宾"}, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Short names for the three filters, so the cases below fit on a line.
constexpr CharFilter kDigits = CharFilter::Digits;
constexpr CharFilter kLine = CharFilter::SingleLine;
constexpr CharFilter kMultiLine = CharFilter::MultiLine;

// input and cursor describe the field after the edit. shownBytes is the byte size of the text
// before it. text and keptCursor are what LimitTypedText must return.
struct LimitCase {
    const char* name;
    QString input;
    int cursor;
    int maxBytes;
    CharFilter filter;
    int shownBytes;
    QString text;
    int keptCursor;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class LimitTypedTextRule : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTypedTextRule, KeepsTheTextWithinTheLimit) {
    const LimitCase& c = GetParam();
    const LimitedText kept = LimitTypedText(c.input, c.cursor, c.maxBytes, c.filter, c.shownBytes);
    EXPECT_EQ(kept.text, c.text);
    EXPECT_EQ(kept.cursor, c.keptCursor);
}

// A Chinese character counts two bytes, so "张三李四" fills a limit of 8. In PasteCutToTheRoomLeft the
// field showed "ab" (2 bytes) and "xyz" was pasted ending at cursor 4. Only 2 bytes of room
// remain, so "xy" stays, giving "axyb" with the cursor at 3. Characters dropped before the cursor
// move it back, and a character that does not fit is dropped whole, never split.
INSTANTIATE_TEST_SUITE_P(
    Edits, LimitTypedTextRule,
    ::testing::Values(
        LimitCase{"WithinTheLimit", "张三李四", 4, 8, kLine, 6, "张三李四", 4},
        LimitCase{"FifthChineseCharacterStops", "张三李四王", 5, 8, kLine, 8, "张三李四", 4},
        LimitCase{"ChineseCharacterDoesNotFitInOneByte", "abcdefg张", 8, 8, kLine, 7, "abcdefg", 7},
        LimitCase{"FifthDigitStops", "12345", 5, 4, kDigits, 4, "1234", 4},
        LimitCase{"DigitTypedInTheMiddleStops", "12534", 3, 4, kDigits, 4, "1234", 2},
        LimitCase{"LetterInADigitsField", "20a", 3, 4, kDigits, 2, "20", 2},
        LimitCase{"PasteCutToDigits", "1a2b3", 5, 4, kDigits, 0, "123", 3},
        LimitCase{"PasteCutToDigitsAndLimit", "x1a2b3c4d5", 10, 4, kDigits, 0, "1234", 4},
        LimitCase{"PasteCutToTheRoomLeft", "axyzb", 4, 4, kLine, 2, "axyb", 3},
        LimitCase{"PasteOfChineseCutBetweenCharacters", "王小明张三丰", 6, 8, kLine, 0, "王小明张", 4},
        LimitCase{"PairOfSurrogatesIsOneCharacter", "abcde\U0001F600", 7, 8, kLine, 5, "abcde", 5},
        // An emoji sequence is one character however many code points make it.
        LimitCase{"FlagIsOneCharacter", u"ab\U0001F1E8\U0001F1F3"_s, 6, 8, kLine, 0, "ab", 2},
        LimitCase{"ZwjSequenceIsOneCharacter", u"a\U0001F469\u200D\U0001F4BB"_s, 6, 8, kLine, 0, "a", 1},
        LimitCase{"CutAtTheEndKeepsWholeFlags", u"\U0001F1E8\U0001F1F3\U0001F1FA\U0001F1F8"_s, 0, 12, kLine,
                  0, u"\U0001F1E8\U0001F1F3"_s, 0},
        // An override or embedding whose end the cut took goes; one closed within the kept text stays.
        LimitCase{"OverrideBeforeTheOldTextDropped", u"\u202Exyz\u202Cab"_s, 5, 8, kLine, 2, "xyab", 2},
        LimitCase{"OuterEmbeddingLeftOpenDropped", u"\u202Bab\u2066cd\u2069ef\u202C"_s, 10, 20, kLine, 0,
                  u"ab\u2066cd\u2069ef"_s, 8},
        LimitCase{"OverrideClosedWithinTheLimitStays", u"\u202Eab\u202Ccdef"_s, 8, 12, kLine, 0,
                  u"\u202Eab\u202Ccd"_s, 6},
        // A text set longer than the limit may be shortened but not lengthened.
        LimitCase{"LongTextShownKeepsItsLength", "abcdefghiXj", 10, 8, kLine, 10, "abcdefghij", 9},
        LimitCase{"DeletingFromALongTextIsKept", "abcdefghi", 9, 8, kLine, 10, "abcdefghi", 9},
        LimitCase{"InsertNotAtTheCursorCutAtTheEnd", "abcdef", 0, 4, kLine, 0, "abcd", 0},
        LimitCase{"FullWidthDigitsBecomeAscii", u"２０２５"_s, 4, 4, kDigits, 0, "2025", 4},
        LimitCase{"FullWidthDigitsAmongAscii", u"1９a8"_s, 4, 4, kDigits, 0, "198", 3},
        LimitCase{"LineBreaksAndTabsDropped", "a\r\nb\tc", 6, 50, kLine, 0, "abc", 3},
        LimitCase{"ControlCharactersDropped", u"北\u0000京\u001b路\u007f\u0085\u2028\u2029"_s, 9, 50, kLine,
                  0, "北京路", 3},
        LimitCase{"DroppedBeforeTheCursorMoveItBack", "x\ny", 2, 50, kLine, 0, "xy", 1},
        LimitCase{"MultiLineKeepsLineBreaks", "a\nb\n", 4, 248, kMultiLine, 0, "a\nb\n", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// shown is the field's text before the change. input and cursor describe it after.
struct PasteCase {
    const char* name;
    QString shown;
    QString input;
    int cursor;
    bool refused;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitsFieldChange : public ::testing::TestWithParam<PasteCase> {};

TEST_P(DigitsFieldChange, IsRefusedWhenItAddsNoDigit) {
    const PasteCase& c = GetParam();
    EXPECT_EQ(AddsNoDigit(c.shown, c.input, c.cursor), c.refused);
}

// A change that inserts no digit is refused. A deletion is never refused, and neither is an
// insertion holding at least one digit, full-width digits included.
INSTANTIATE_TEST_SUITE_P(Changes, DigitsFieldChange,
                         ::testing::Values(PasteCase{"LettersPastedOverTheWholeText", "2005", "abc", 3, true},
                                           PasteCase{"LettersPastedAtTheEnd", "20", "20ab", 4, true},
                                           PasteCase{"LetterTypedInTheMiddle", "2005", "20x05", 3, true},
                                           PasteCase{"BlankPastedIntoAnEmptyField", "", " ", 1, true},
                                           PasteCase{"PasteWithADigit", "2005", "a1b", 3, false},
                                           PasteCase{"FullWidthDigitPasted", "", u"１２"_s, 2, false},
                                           PasteCase{"DigitTyped", "20", "205", 3, false},
                                           PasteCase{"SelectionDeleted", "2005", "", 0, false},
                                           PasteCase{"CharacterDeletedInTheMiddle", "2005", "205", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
