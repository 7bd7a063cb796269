/*
 * Checks the comparison that orders record list cells and the modal dialog that sorts the list
 * with it. The CompareCellTexts cases fix the rules: two all-digit texts compare by value, and
 * every other pair compares like TextCodec::CompareGb18030. CellSortKey must always agree with the
 * direct comparison, in both directions. The CSortDlg tests fill a CRecordList with rows whose
 * every cell names its record, then run the dialog. They check the final order, that rows stay
 * whole, that equal cells keep their order, and what the progress bar, the timer ticks, the model
 * signals and the selection do along the way.
 */
#include "Seeder.h"
#include "common/core/TextCodec.h"
#include "db/core/CustomerTable.h"
#include "records/CellCompare.h"
#include "records/RecordList.h"
#include "records/SortDlg.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include <map>
#include <random>

namespace {

// ---- CompareCellTexts ----

struct CompareCase {
    // The name becomes the test's suffix through the generator lambda, and PrintTo prints it too.
    const char* name;
    QString a;
    QString b;
    int expected; // CompareCellTexts(a, b)
};

// Prints only the name, so a failing case is reported by name and not by gtest's byte dump of the
// struct.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class CellTextOrder : public ::testing::TestWithParam<CompareCase> {};

// Swapping the operands must negate the result, and keys built from the texts must compare exactly
// like the texts themselves. Since EXPECT_EQ is exact, both functions must return precisely -1, 0
// or 1.
TEST_P(CellTextOrder, ComparesBothWaysAndThroughSortKeys) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareCellTexts(c.a, c.b), c.expected);
    EXPECT_EQ(CompareCellTexts(c.b, c.a), -c.expected);
    EXPECT_EQ(CellSortKey(c.a).Compare(CellSortKey(c.b)), c.expected);
    EXPECT_EQ(CellSortKey(c.b).Compare(CellSortKey(c.a)), -c.expected);
}

// Single surrogate halves, built from QChar so each is a one-unit QString that no literal could
// hold. The last three cases fix how they order against "?" and against a complete pair.
const QString kLoneHigh = QString(QChar(0xD800));
const QString kLoneLow = QString(QChar(0xDC00));

// All-digit texts, the empty text among them, compare by value. Leading zeros therefore vanish and
// texts beyond 64 bits still order, while two that differ only past double precision tie. Any text
// with another character, such as a dash, a date, a phone number with dashes or full-width digits,
// compares as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTextOrder,
    ::testing::Values(
        CompareCase{"NumbersNotText", "800", "1200", -1},
        CompareCase{"NumbersOfFiveDigits", "1200", "15000", -1}, CompareCase{"NineBeforeTen", "9", "10", -1},
        CompareCase{"ZeroEqualsEmpty", "0", "", 0}, CompareCase{"LeadingZeros", "007", "7", 0},
        CompareCase{"EqualNumbers", "15000", "15000", 0},
        CompareCase{"LongNumbers", "10000000000000000000000", "9999999999999999999", 1},
        CompareCase{"LongNumberWithLeadingZeros", "00000000000000000000001", "1", 0},
        CompareCase{"BeyondSixtyFourBits", "18446744073709551616", "1", 1},
        CompareCase{"EqualAsDoubles", "18446744073709551617", "18446744073709551616", 0},
        CompareCase{"DashBeforeNumber", "-", "800", -1}, CompareCase{"DashBeforeZero", "-", "0", -1},
        CompareCase{"EmptyBeforeDash", "", "-", -1}, CompareCase{"EmptyBeforeBlank", "", " ", -1},
        CompareCase{"DatesAsText", "2005-10-7", "2005-9-12", -1},
        CompareCase{"DigitsWithALetterAsText", "9a", "10", 1},
        CompareCase{"ChineseBeforeLatin", "王", "Wang", -1}, CompareCase{"ChineseBeforeDash", "王", "-", -1},
        CompareCase{"ChineseBeforeDigits", "王", "800", -1},
        CompareCase{"ByGbkBytesNotUnicode", "李四", "张三", -1}, // U+674E after U+5F20, but C0EE before D5C5
        CompareCase{"SecondCharacterDecides", "王小", "王大", 1},
        CompareCase{"PrefixFirst", "王", "王小", -1}, CompareCase{"EqualChinese", "王小", "王小", 0},
        CompareCase{"LatinCase", "ABC", "abc", -1}, CompareCase{"LatinPrefix", "abc", "abcd", -1},
        CompareCase{"PhoneWithAreaCode", "020-12345678", "13812345678", -1},
        CompareCase{"PhoneWithDashes", "138-1234-5678", "13812345678", -1},
        CompareCase{"PhonesAsNumbers", "13812345678", "13912345678", -1},
        CompareCase{"PhonesWithDashesAsText", "020-87654321", "0757-1234567", -1},
        CompareCase{"FullwidthDigitsAreText", "１２", "3", -1}, CompareCase{"AccentedLatin", "é", "a", -1},
        CompareCase{"OutsideTheBasicPlane", "𠀀", "王", -1},
        CompareCase{"SurrogatePairAfterSameHighHalf", "a𠀀", "a𠀁", -1},
        CompareCase{"LoneSurrogateIsQuestionMark", kLoneHigh, "?", 0},
        CompareCase{"LoneLowSurrogate", kLoneLow + "B", "?A", 1},
        CompareCase{"LoneHighBeforePair", "x" + kLoneHigh, "x𠀀", 1}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The empty text counts as all digits, which puts it on the numeric path of the ZeroEqualsEmpty
// case. Signs, points, blanks, exponents and full-width digits do not count.
TEST(CellCompare, AllDigitsMeansOnlyTheDigitsZeroToNine) {
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    for (const QString& text : QStringList{"-", "1.5", "-1", " 1", "1e5", "１", "2005-10-7", "王"})
        EXPECT_FALSE(IsAllDigits(text)) << text.toStdString();
}

// Texts of every kind the comparison treats differently, surrogate halves included.
QStringList VariedTexts() {
    // The fixed texts reach each rule of the comparison. Eight seeded records and 150 random joins
    // of pieces then add mixed texts. Because the pieces include lone surrogate halves, a random
    // join can form a valid pair or leave a half alone.
    QStringList texts = {
        "",   "0",    "00",      "7",         "800",       "1200",         "-",           " ",
        "王", "王小", "Wang",    "2005-9-12", "2005-10-7", "020-12345678", "13812345678", "１２",
        "é",  "𠀀",   kLoneHigh, kLoneLow};
    // A fixed seed gives the same texts on every run, so a failure can be reproduced.
    Seeder seeder(11);
    for (int i = 0; i < 8; ++i)
        texts += seeder.NextRecord();
    const QStringList pieces = {"a", "Z", "0", "9", "-", "王", "小", "é", "１", kLoneHigh, kLoneLow, "𠀀"};
    // The generator is seeded for the same reason, so the random joins are also the same each run.
    std::mt19937 random(5);
    for (int i = 0; i < 150; ++i) {
        QString text;
        // random() % 5 gives 0 to 4 pieces, so the empty text appears among the random ones as
        // well.
        for (int n = int(random() % 5); n > 0; --n)
            text += pieces[int(random() % pieces.size())];
        texts.append(text);
    }
    return texts;
}

// Compares every ordered pair. ASSERT stops at the first mismatch instead of reporting a square of
// failures.
TEST(CellCompare, SortKeysAndTextOrderAgreeWithTheGb18030Bytes) {
    const QStringList texts = VariedTexts();
    std::vector<CellSortKey> keys;
    for (const QString& text : texts)
        keys.emplace_back(text);
    for (int i = 0; i < texts.size(); ++i)
        for (int j = 0; j < texts.size(); ++j) {
            const int order = CompareCellTexts(texts[i], texts[j]);
            ASSERT_EQ(keys[size_t(i)].Compare(keys[size_t(j)]), order) << i << " " << j;
            // Only when both sides are all digits may the order differ from the GB18030 byte
            // order. Every other pair must match TextCodec::CompareGb18030 exactly.
            if (!IsAllDigits(texts[i]) || !IsAllDigits(texts[j])) {
                ASSERT_EQ(order, TextCodec::CompareGb18030(texts[i], texts[j])) << i << " " << j;
            }
        }
}

// lastColumn is -1 before any sort, and expected is the NextSortAscending result.
struct DirectionCase {
    int column;
    int lastColumn;
    int lastAscending;
    int expected;
};

TEST(CellCompare, NextSortDirection) {
    // Any nonzero last direction counts as ascending, so clicking the same column again after 1 or
    // 2 gives descending.
    const DirectionCase cases[] = {
        {5, -1, 0, 0},                             // the first sort after start is descending
        {5, 5, 0, 1},  {5, 5, 1, 0}, {5, 5, 2, 0}, // the same column flips
        {3, 5, 0, 0},  {3, 5, 1, 1},               // another column keeps the direction
    };
    for (const DirectionCase& c : cases)
        EXPECT_EQ(NextSortAscending(c.column, c.lastColumn, c.lastAscending), c.expected)
            << c.column << " after " << c.lastColumn << "/" << c.lastAscending;
}

// ---- CSortDlg ----

// A row whose every cell names its record and column, with `text` in the sorted column.
QStringList RowTexts(int id, int column, const QString& text) {
    // Every cell starts as "r<id>c<column>", which makes a cell moved into another row detectable.
    // The id column gets the number that Ids() reads back, and the sorted column gets `text` last.
    QStringList texts;
    for (int c = 0; c < CSortDlg::m_columnCount; ++c)
        texts.append(QString("r%1c%2").arg(id).arg(c));
    texts[CustomerTable::COL_ID] = QString::number(id);
    texts[column] = text;
    return texts;
}

// Counts the timer messages the dialog receives.
class TickCounter : public QObject {
  public:
    // The counter is not owned by the dialog. In Sort it is declared after the dialog, so it is
    // destroyed before the dialog.
    explicit TickCounter(QObject& dialog) { dialog.installEventFilter(this); }
    int ticks = 0;

  protected:
    // Returning false lets every event through. The bool adds 1 for each QEvent::Timer and 0 for
    // anything else.
    bool eventFilter(QObject*, QEvent* event) override {
        ticks += event->type() == QEvent::Timer;
        return false;
    }
};

// One list is shared by Fill, Sort and the checks. Each Sort builds a fresh dialog and keeps its
// tick count and caption for later assertions.
class SortDlgTest : public ::testing::Test {
  protected:
    // Rows with ids 1, 2, ... from the top, `texts` in the sorted column.
    void Fill(int column, const QStringList& texts) {
        // Inserting from the last text to the first at the top leaves id 1 in row 0. With texts
        // {a, b, c}, id 3 goes in first, then id 2 and id 1 are pushed above it.
        for (qsizetype i = texts.size(); i > 0; --i)
            list.InsertTopItem(RowTexts(int(i), column, texts[i - 1]));
    }
    // Sorts and returns the progress values shown.
    QList<int> Sort(int column, int ascending, int startDelayMs = 0) {
        // startDelayMs defaults to 0. Tests that pass CSortDlg::kStartDelayMs also count the start
        // tick.
        CSortDlg dialog(column, ascending, &list, nullptr, startDelayMs);
        TickCounter counter(dialog);
        // The spy is connected before DoModal, so every value set during the modal loop is
        // recorded and can be read once the loop returns.
        QSignalSpy progress(dialog.findChild<QProgressBar*>("m_progress"), &QProgressBar::valueChanged);
        dialog.DoModal();
        ticks = counter.ticks;
        // The dialog still exists after DoModal returns, so its caption can be read until the end
        // of this scope.
        caption = dialog.findChild<QLabel*>("m_staticText")->text();
        EXPECT_FALSE(dialog.isVisible());
        QList<int> values;
        for (const QList<QVariant>& args : progress)
            values.append(args[0].toInt());
        return values;
    }
    QList<int> Ids() const {
        QList<int> ids;
        for (int row = 0; row < list.GetItemCount(); ++row)
            ids.append(list.GetItemText(row, CustomerTable::COL_ID).toInt());
        return ids;
    }
    // Every row still holds the cells of one record, `texts` giving each record's sorted cell.
    void ExpectRowsWhole(int column, const QStringList& texts) const {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const int id = list.GetItemText(row, CustomerTable::COL_ID).toInt();
            // Guards the texts[id - 1] lookup below against an id that no row was given.
            ASSERT_TRUE(id >= 1 && id <= texts.size()) << row;
            // Rebuilds the expected row from the id found in it. A sort that moved one column's
            // cells without the rest would fail here.
            for (int c = 0; c < CSortDlg::m_columnCount; ++c)
                EXPECT_EQ(list.GetItemText(row, c), RowTexts(id, column, texts[id - 1])[c])
                    << row << "/" << c;
        }
    }

    CRecordList list;
    int ticks = 0;
    QString caption;
};

struct SortCase {
    const char* name;
    int column;
    int ascending;
    QStringList texts; // of the rows with ids 1, 2, ...
    QList<int> ids;    // from the top after the sort
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class SortOrders : public SortDlgTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortOrders, ReordersWholeRows) {
    const SortCase& c = GetParam();
    Fill(c.column, c.texts);
    Sort(c.column, c.ascending);
    EXPECT_EQ(Ids(), c.ids);
    ExpectRowsWhole(c.column, c.texts);
}

// Ascending gives ids 5, 4, 2, 6, 3, 1: the Chinese names first, in GB18030 byte order, then "-",
// then "Wang". Descending is exactly the reverse.
const QStringList kNames = {"Wang", "王小", "-", "王", "李四", "张三"};
// Two values alternate, so stability shows. Ascending keeps ids 1, 3, 5 before 2, 4, and
// descending puts the other group first, each group still in id order.
const QStringList kPackages = {"经典套系", "浪漫之约", "经典套系", "浪漫之约", "经典套系"};

// In the zero and empty cases, "0" and "" tie numerically. Ascending therefore gives ids 1, 3, 4
// in their first order, then 800 as id 2. Descending puts id 2 first, followed by 1, 3, 4
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrders,
    ::testing::Values(SortCase{"PriceDescending", 8, 0, {"800", "1200", "15000"}, {3, 2, 1}},
                      SortCase{"PriceAscending", 8, 1, {"1200", "15000", "800"}, {3, 1, 2}},
                      SortCase{"NamesAscending", 0, 1, kNames, {5, 4, 2, 6, 3, 1}},
                      SortCase{"NamesDescending", 0, 0, kNames, {1, 3, 6, 2, 4, 5}},
                      SortCase{"DatesAsText", 4, 1, {"2005-9-12", "2005-10-7", "2004-12-1"}, {3, 2, 1}},
                      // Equal rows keep their order, in both directions.
                      SortCase{"EqualTextsAscending", 9, 1, kPackages, {1, 3, 5, 2, 4}},
                      SortCase{"EqualTextsDescending", 9, 0, kPackages, {2, 4, 1, 3, 5}},
                      SortCase{"ZeroAndEmptyAscending", 8, 1, {"0", "800", "", "0"}, {1, 3, 4, 2}},
                      SortCase{"ZeroAndEmptyDescending", 8, 0, {"0", "800", "", "0"}, {2, 1, 3, 4}},
                      SortCase{"OneRow", 3, 0, {"地址"}, {1}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(SortDlgTest, TwentyFiveRowsSettleTenPositionsPerTickAfterTheStartDelay) {
    QStringList prices;
    for (int i = 0; i < 25; ++i)
        prices.append(QString::number((i * 7) % 25 * 100)); // every value once, shuffled
    Fill(8, prices);

    // Ten positions per tick out of 25 settle 10, 20 and then 25 rows. The progress bar shows 40,
    // 80 and 100, one value per tick of work.
    EXPECT_EQ(Sort(8, 1, CSortDlg::kStartDelayMs), (QList<int>{40, 80, 100}));

    EXPECT_EQ(ticks, 5); // the start timer, three ticks of work, one that closes the window
    EXPECT_EQ(caption, "正在排序...");
    // Ascending leaves row r holding r * 100.
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(list.GetItemText(row, 8), QString::number(row * 100));
    ExpectRowsWhole(8, prices);
}

// A tick's exchanges reach the views as one change, and the list paints again once sorted.
TEST_F(SortDlgTest, ViewsHearOfEachTickOnceAndTheListPaintsAgainAfterwards) {
    QStringList prices;
    for (int i = 0; i < 25; ++i)
        prices.append(QString::number((i + 1) % 25)); // rotated: every position needs an exchange
    Fill(8, prices);
    QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);

    Sort(8, 1);

    // Three dataChanged signals for three ticks mean each tick's exchanges were reported once, not
    // once per exchange.
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(list.GetItemText(0, 8), "0");
    EXPECT_TRUE(list.viewport()->updatesEnabled());
}

TEST_F(SortDlgTest, AnEmptyListClosesAfterTheStartDelay) {
    // There is nothing to sort and no progress. The two ticks correspond to the start timer and
    // the closing tick of the 25-row test.
    EXPECT_TRUE(Sort(0, 0, CSortDlg::kStartDelayMs).isEmpty());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(SortDlgTest, SelectionAndFocusStayWithThePositions) {
    // The values 5 down to 1 reverse the rows. Row 1 is selected, and row 3 is both current and
    // selected.
    Fill(8, {"5", "4", "3", "2", "1"});
    list.selectionModel()->select(list.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->setCurrentIndex(list.model()->index(3, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);

    Sort(8, 1);

    // After the reversal, ids 4 and 2 sit in rows 1 and 3. The selection nevertheless stays on
    // positions 1 and 3 rather than following ids 2 and 4.
    EXPECT_EQ(Ids(), (QList<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(list.SelectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(list.GetSelectionMark(), 3);
}

// Mixing all-digit texts with others can make the comparison circular ("2" < "10" as numbers,
// "10" < "1x" and "1x" < "2" as text); the sort still ends with every record whole.
TEST_F(SortDlgTest, ACircularMixKeepsEveryRecord) {
    const QStringList texts = {"2", "10", "1x", "", "0", "-", "800", "2", "1x", "10", "-", ""};
    Fill(2, texts);
    Sort(2, 1);
    QList<int> ids = Ids();
    // Sorted, the ids must be 1 to 12 exactly once, so no record was lost or duplicated even
    // though the order has no consistent answer.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ExpectRowsWhole(2, texts);
}

// Many ticks over seeded records: names in order, equal names in their earlier order, every
// record whole, the next sort starting from the last one's order.
TEST_F(SortDlgTest, SortsSeededRecordsStablyOverManyTicks) {
    const int rows = 1000;
    Seeder seeder(3);
    std::map<int, QStringList> records;
    // Ids run from 1000 down and each goes in at the top, so id 1 ends in row 0. Each record's id
    // is inserted at COL_ID, which makes records[id] the full expected row.
    for (int id = rows; id >= 1; --id) {
        QStringList texts = seeder.NextRecord();
        texts.insert(CustomerTable::COL_ID, QString::number(id));
        records[id] = texts;
        list.InsertTopItem(texts);
    }

    // The first sort is ascending by column 0 and the second descending by column 6. Because the
    // second sort is stable, rows tied in column 6 must still be in ascending column 0 order.
    Sort(0, 1);
    Sort(6, 0);

    for (int row = 0; row < rows; ++row) {
        const int id = list.GetItemText(row, CustomerTable::COL_ID).toInt();
        for (int c = 0; c < CSortDlg::m_columnCount; ++c)
            ASSERT_EQ(list.GetItemText(row, c), records[id][c]) << row << "/" << c;
        if (row == 0)
            continue;
        const int order = CompareCellTexts(list.GetItemText(row - 1, 6), list.GetItemText(row, 6));
        // Column 6 must be non-increasing from row to row, since the last sort was descending.
        ASSERT_GE(order, 0) << row;
        if (order == 0) {
            ASSERT_LE(CompareCellTexts(list.GetItemText(row - 1, 0), list.GetItemText(row, 0)), 0) << row;
        }
    }
}

} // namespace
