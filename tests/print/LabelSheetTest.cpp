/*
 * Checks LabelSheet and LabelSheetGeometry, which turn a sheet described in millimetres into
 * device-pixel rectangles. A geometry is built from a sheet, a resolution, an optional first
 * position on the first sheet and an optional calibration offset in millimetres. PositionRect
 * gives a position's rectangle on a page, and Place maps a running label index to a page and
 * rectangle. Other tests cover page counts, every common sheet staying on its paper without
 * overlap, and FitsPaper for user-defined sheets.
 */
#include "print/LabelSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

// Finds a common sheet by the grid in its name, as in "A4 2×7 …"; when none matches it throws, so
// the test ends with an exception rather than a bad reference.
const LabelSheet& Common(const QString& grid) {
    for (const LabelSheet& sheet : LabelSheets::Common())
        if (sheet.name.startsWith("A4 " + grid + " "))
            return sheet;
    throw std::runtime_error("no sheet " + grid.toStdString());
}

struct GeometryCase {
    const char* name;
    const char* grid;
    int dpi;
    int position;
    QRect pixels;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.grid << " at " << c.dpi << " dpi, label " << c.position + 1;
}

class SheetGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Edges rounded from millimetres to the nearest device pixel: 4.65 mm at 300 dpi is 54.92 pixels.
TEST_P(SheetGeometryTest, LabelLiesWhereTheSheetHasIt) {
    const GeometryCase& c = GetParam();
    // The resolution is given as a size, with the same dpi for x and y.
    const LabelSheetGeometry geometry(Common(c.grid), QSize(c.dpi, c.dpi));
    EXPECT_EQ(geometry.PositionRect(c.position), c.pixels);
    // On a fresh sheet, Place of a position is page 0 with the same rectangle.
    EXPECT_EQ(geometry.Place(c.position), (LabelRect{0, c.pixels}));
}

// Widths do not double from 300 to 600 dpi (1170 against 2341) because each edge is rounded on its
// own.
INSTANTIATE_TEST_SUITE_P(
    LabelSheet, SheetGeometryTest,
    ::testing::Values(GeometryCase{"TwoBySeven300First", "2×7", 300, 0, {55, 179, 1170, 450}},
                      GeometryCase{"TwoBySeven300Last", "2×7", 300, 13, {1255, 2879, 1170, 450}},
                      GeometryCase{"TwoBySeven600First", "2×7", 600, 0, {110, 358, 2341, 900}},
                      GeometryCase{"TwoBySeven600Last", "2×7", 600, 13, {2510, 5758, 2341, 900}},
                      GeometryCase{"TwoByEight300First", "2×8", 300, 0, {55, 152, 1170, 401}},
                      GeometryCase{"TwoByEight300Last", "2×8", 300, 15, {1255, 2955, 1170, 401}},
                      GeometryCase{"TwoByEight600Last", "2×8", 600, 15, {2510, 5910, 2341, 801}},
                      GeometryCase{"ThreeBySeven300First", "3×7", 300, 0, {86, 179, 750, 450}},
                      GeometryCase{"ThreeBySeven600Last", "3×7", 600, 20, {3289, 5758, 1500, 900}},
                      GeometryCase{"ThreeByEight300First", "3×8", 300, 0, {86, 152, 750, 401}},
                      GeometryCase{"ThreeByEight300Last", "3×8", 300, 23, {1645, 2955, 750, 401}},
                      GeometryCase{"ThreeByEight600First", "3×8", 600, 0, {171, 305, 1500, 801}},
                      GeometryCase{"ThreeByEight600Last", "3×8", 600, 23, {3289, 5910, 1500, 801}},
                      GeometryCase{"FourByTen300First", "4×10", 300, 0, {94, 254, 573, 300}},
                      GeometryCase{"FourByTen300Last", "4×10", 300, 39, {1813, 2954, 573, 300}},
                      GeometryCase{"FourByTen600Last", "4×10", 600, 39, {3626, 5908, 1146, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every common sheet at both resolutions: labels fill row by row, never overlap and stay on the paper.
TEST(LabelSheet, CommonSheetsKeepEveryLabelOnThePaperApartFromTheOthers) {
    for (const LabelSheet& sheet : LabelSheets::Common()) {
        EXPECT_TRUE(sheet.FitsPaper()) << sheet.name.toStdString();
        for (int dpi : {300, 600}) {
            const LabelSheetGeometry geometry(sheet, QSize(dpi, dpi));
            // The paper's size in pixels is truncated, so every label must end within the sheet's
            // whole pixels.
            const QRect paper(0, 0, int(sheet.paper.width() * dpi / 25.4),
                              int(sheet.paper.height() * dpi / 25.4));
            for (int p = 0; p < sheet.LabelsPerSheet(); ++p) {
                const QRect rect = geometry.PositionRect(p);
                EXPECT_TRUE(paper.contains(rect)) << sheet.name.toStdString() << " label " << p + 1;
                // QRect::right() is the last pixel column, so the strict comparison rules out even
                // one shared pixel with the left neighbour.
                if (p % sheet.columns > 0) {
                    EXPECT_LT(geometry.PositionRect(p - 1).right(), rect.left());
                }
                // The same holds for the label one row up.
                if (p >= sheet.columns) {
                    EXPECT_LT(geometry.PositionRect(p - sheet.columns).bottom(), rect.top());
                }
            }
        }
    }
}

struct StartCase {
    const char* name;
    int start;
    int index;
    int page;
    int position; // on its page
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "start " << c.start << ", label " << c.index;
}

class SheetStartTest : public ::testing::TestWithParam<StartCase> {};

// Start 4 on a 3×8 sheet leaves 20 labels for the first sheet, and each later sheet starts again
// at position 0.
TEST_P(SheetStartTest, TheFirstLabelGoesToTheStartAndTheRestFollowOntoNewSheets) {
    const StartCase& c = GetParam();
    const LabelSheet& sheet = Common("3×8");
    const LabelSheetGeometry started(sheet, QSize(300, 300), c.start);
    const LabelSheetGeometry fresh(sheet, QSize(300, 300));
    EXPECT_EQ(started.Place(c.index), (LabelRect{c.page, fresh.PositionRect(c.position)}));
}

// Label 44 comes after 20 labels on the first sheet and 24 on the second, so it opens the third
// sheet.
INSTANTIATE_TEST_SUITE_P(LabelSheet, SheetStartTest,
                         ::testing::Values(StartCase{"FreshSheet", 0, 0, 0, 0},
                                           StartCase{"StartAtFifth", 4, 0, 0, 4},
                                           StartCase{"StartAtFifthLastOnSheet", 4, 19, 0, 23},
                                           StartCase{"StartAtFifthNextSheet", 4, 20, 1, 0},
                                           StartCase{"StartAtLast", 23, 0, 0, 23},
                                           StartCase{"StartAtLastThenSecondSheet", 23, 1, 1, 0},
                                           StartCase{"ThirdSheet", 4, 44, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Skipped positions count toward the first sheet: starting at 4, 20 labels fill one page and a
// 21st needs a second; no labels need no page.
TEST(LabelSheet, PagesCountTheUsedLabelsOfTheFirstSheet) {
    const LabelSheet& sheet = Common("3×8");
    EXPECT_EQ(LabelSheetGeometry(sheet, QSize(300, 300), 4).PageCount(0), 0);
    EXPECT_EQ(LabelSheetGeometry(sheet, QSize(300, 300), 4).PageCount(20), 1);
    EXPECT_EQ(LabelSheetGeometry(sheet, QSize(300, 300), 4).PageCount(21), 2);
    EXPECT_EQ(LabelSheetGeometry(sheet, QSize(300, 300)).PageCount(24), 1);
    EXPECT_EQ(LabelSheetGeometry(sheet, QSize(300, 300)).PageCount(25), 2);
}

struct OffsetCase {
    const char* name;
    QPointF offsetMm;
    int dpi;
    QPoint moved; // pixels
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << '(' << c.offsetMm.x() << ", " << c.offsetMm.y() << ") mm at " << c.dpi << " dpi";
}

class SheetOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// The calibration moves each edge before rounding; the labels keep their size within a pixel.
TEST_P(SheetOffsetTest, CalibrationMovesEveryLabel) {
    const OffsetCase& c = GetParam();
    const LabelSheet& sheet = Common("2×7");
    const LabelSheetGeometry plain(sheet, QSize(c.dpi, c.dpi));
    // The offset is in millimetres; 2.54 mm is 0.1 inch, so 30 pixels at 300 dpi.
    const LabelSheetGeometry moved(sheet, QSize(c.dpi, c.dpi), 0, c.offsetMm);
    // Checks the first and the last label of the 2×7 sheet.
    for (int p : {0, 13}) {
        EXPECT_EQ(moved.PositionRect(p).topLeft(), plain.PositionRect(p).topLeft() + c.moved)
            << "label " << p + 1;
        EXPECT_NEAR(moved.PositionRect(p).width(), plain.PositionRect(p).width(), 1);
    }
}

// -5.08 mm at 600 dpi is -0.2 inch, or -120 pixels.
INSTANTIATE_TEST_SUITE_P(LabelSheet, SheetOffsetTest,
                         ::testing::Values(OffsetCase{"RightAndDown", {2.54, 1.27}, 300, {30, 15}},
                                           OffsetCase{"LeftAndUp", {-2.54, -5.08}, 600, {-60, -120}},
                                           OffsetCase{"None", {0, 0}, 600, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    std::function<void(LabelSheet&)> change;
    bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(SheetFitTest, AUserDefinedSheetMustLieOnThePaper) {
    // UserDefinedDefault fits the paper, and each case changes one field.
    LabelSheet sheet = LabelSheets::UserDefinedDefault();
    GetParam().change(sheet);
    EXPECT_EQ(sheet.FitsPaper(), GetParam().fits);
}

// A sheet reaching exactly to the paper edge still fits, while 0.1 mm more does not; no columns or
// a negative gap fail as well.
INSTANTIATE_TEST_SUITE_P(
    LabelSheet, SheetFitTest,
    ::testing::Values(FitCase{"Default", [](LabelSheet&) {}, true},
                      FitCase{"NoColumns", [](LabelSheet& s) { s.columns = 0; }, false},
                      FitCase{"TooWide", [](LabelSheet& s) { s.label.setWidth(66); }, false},
                      FitCase{"TooTall", [](LabelSheet& s) { s.rows = 9; }, false},
                      FitCase{"NegativeGap", [](LabelSheet& s) { s.gapY = -1; }, false},
                      FitCase{"ExactlyToTheEdge", [](LabelSheet& s) { s.marginLeft = 14.5; }, true},
                      FitCase{"PastTheEdge", [](LabelSheet& s) { s.marginLeft = 14.6; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
