/*
 * Pins down the arithmetic of the plain label grid. It covers converting points to device pixels,
 * reading the stored labels-per-row text into a one- or two-column LabelGrid, placing a label
 * index on a page, and counting pages for the confirmation. One column is 574 points wide with 40
 * labels a page, two columns are 287 points each with 80 a page, and rows are 20 points apart in
 * every case shown.
 */
#include "print/LabelLayout.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

struct PixelCase {
    const char* name;
    int points;
    int dpi;
    int pixels;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.points << " pt at " << c.dpi << " dpi";
}

class PointsToPixelsTest : public ::testing::TestWithParam<PixelCase> {};

// Pixels are points × dpi / 72, rounded to the nearest pixel with halves going up.
TEST_P(PointsToPixelsTest, RoundsToTheNearestDevicePixel) {
    EXPECT_EQ(LabelLayout::PointsToPixels(GetParam().points, GetParam().dpi), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(LabelLayout, PointsToPixelsTest,
                         ::testing::Values(PixelCase{"SameResolution", 287, 72, 287},
                                           PixelCase{"Printer600RowPitch", 20, 600, 167},   // 166.67
                                           PixelCase{"Printer1200Column", 287, 1200, 4783}, // 4783.33
                                           PixelCase{"Screen96Column", 287, 96, 383},       // 382.67
                                           PixelCase{"Screen96Exact", 27, 96, 36},
                                           PixelCase{"HalfRoundsUp", 1, 36, 1},           // 0.5
                                           PixelCase{"HalfRoundsUpNotToEven", 1, 180, 3}, // 2.5
                                           PixelCase{"Zero", 0, 1200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    const char* stored;
    int labelsPerRow;
    int columnWidth;
    int labelsPerPage;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << "stored \"" << c.stored << '"';
}

class StoredLabelsPerRowTest : public ::testing::TestWithParam<StoredCase> {};

// Anything under 1 or unreadable gives one column; any number from 2 upward, even one too large
// for an int, gives two.
TEST_P(StoredLabelsPerRowTest, GivesOneOrTwoColumns) {
    const LabelGrid grid = LabelGrid::ForStoredValue(QString::fromUtf8(GetParam().stored));
    EXPECT_EQ(grid.LabelsPerRow(), GetParam().labelsPerRow);
    EXPECT_EQ(grid.ColumnWidth(), GetParam().columnWidth);
    EXPECT_EQ(grid.LabelsPerPage(), GetParam().labelsPerPage);
}

// Leading blanks are skipped and text after the digits ignored, so "  2 条" reads as 2.
INSTANTIATE_TEST_SUITE_P(
    LabelLayout, StoredLabelsPerRowTest,
    ::testing::Values(StoredCase{"One", "1", 1, 574, 40}, StoredCase{"Two", "2", 2, 287, 80},
                      StoredCase{"Zero", "0", 1, 574, 40}, StoredCase{"Negative", "-2", 1, 574, 40},
                      StoredCase{"Empty", "", 1, 574, 40}, StoredCase{"NotANumber", "两", 1, 574, 40},
                      StoredCase{"Three", "3", 2, 287, 80},
                      StoredCase{"Huge", "99999999999999999999", 2, 287, 80},
                      StoredCase{"LeadingBlanksAndTrailingText", "  2 条", 2, 287, 80}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    int labelsPerRow;
    int index;
    LabelPlace place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.labelsPerRow << " per row, label " << c.index;
}

class LabelPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// The page is index / labels per page. On that page the column is position % per row times the
// column width, and the row is position / per row times 20.
TEST_P(LabelPlaceTest, FillsRowsLeftToRightThenPages) {
    const LabelPlace place =
        LabelGrid::ForStoredValue(QString::number(GetParam().labelsPerRow)).Place(GetParam().index);
    EXPECT_EQ(place.page, GetParam().place.page);
    EXPECT_EQ(place.points, GetParam().place.points);
}

// Label 163 two per row: 163 / 80 puts it on page 2 at position 3, which is column 1 and row 1,
// giving (287, 20).
INSTANTIATE_TEST_SUITE_P(LabelLayout, LabelPlaceTest,
                         ::testing::Values(PlaceCase{"OneFirst", 1, 0, {0, {0, 0}}},
                                           PlaceCase{"OneSecond", 1, 1, {0, {0, 20}}},
                                           PlaceCase{"OneLastOfPage", 1, 39, {0, {0, 780}}},
                                           PlaceCase{"OneFirstOfSecondPage", 1, 40, {1, {0, 0}}},
                                           PlaceCase{"TwoFirst", 2, 0, {0, {0, 0}}},
                                           PlaceCase{"TwoSecondIsBeside", 2, 1, {0, {287, 0}}},
                                           PlaceCase{"TwoThirdStartsARow", 2, 2, {0, {0, 20}}},
                                           PlaceCase{"TwoLastOfPage", 2, 79, {0, {287, 780}}},
                                           PlaceCase{"TwoFirstOfSecondPage", 2, 80, {1, {0, 0}}},
                                           PlaceCase{"TwoThirdPage", 2, 163, {2, {287, 20}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ShownPerPage gives the page capacity for 81 labels but the count itself for 3; 8000 labels one
// per row make 200 pages of 40.
TEST(LabelGridTest, PagesAndLabelsPerPageOfTheConfirmation) {
    const LabelGrid two = LabelGrid::ForStoredValue("2");
    EXPECT_EQ(two.PageCount(81), 2);
    EXPECT_EQ(two.ShownPerPage(81), 80);
    EXPECT_EQ(two.PageCount(80), 1);
    const LabelGrid one = LabelGrid::ForStoredValue("1");
    EXPECT_EQ(one.PageCount(3), 1);
    EXPECT_EQ(one.ShownPerPage(3), 3);
    EXPECT_EQ(one.PageCount(8000), 200);
}

} // namespace
