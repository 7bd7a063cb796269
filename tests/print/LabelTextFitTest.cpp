/*
 * Checks how LabelTextFit sizes the lines of one label to fit a box. Each test builds a fitter
 * from an 11-point font, a 6-point minimum and a 300-dpi image as the paint device, then fits
 * lines into a box given in device pixels. It measures the result with the same font metrics. The
 * cases run from lines that fit unchanged, through a line shrunk whole, a line cut with an
 * ellipsis and lines shrunk together or dropped, to a box that holds nothing.
 */
#include "print/LabelTextFit.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr double kStart = 11;
constexpr double kMin = 6;

// A page at 300 dpi; a label of 59.5 × 29.9 mm (a 3×8 label inside its inner margin).
class LabelTextFitTest : public ::testing::Test {
  protected:
    LabelTextFitTest() {
        // 11811 dots per metre is 300 dots per inch (300 / 0.0254), so the default box of 703 ×
        // 353 pixels is the 59.5 × 29.9 mm label.
        device.setDotsPerMeterX(11811);
        device.setDotsPerMeterY(11811);
        font.setPointSizeF(kStart);
    }
    QList<FittedLine> Fit(const QStringList& lines, QSizeF box = {703, 353}) const {
        return LabelTextFit(font, kMin, &device).Fit(lines, box);
    }
    double Width(const FittedLine& line) const {
        return QFontMetricsF(line.font, &device).horizontalAdvance(line.text);
    }
    // Every line within the box's width, the lines together within its height.
    void ExpectInside(const QList<FittedLine>& fitted, QSizeF box) const {
        double height = 0;
        for (const FittedLine& line : fitted) {
            EXPECT_LE(Width(line), box.width()) << line.text.toStdString();
            EXPECT_GE(line.font.pointSizeF(), kMin);
            // Each line must take at least its font's line height; the 0.01 allows for rounding in
            // the stored height.
            EXPECT_GE(line.height, QFontMetricsF(line.font, &device).height() - 0.01);
            height += line.height;
        }
        EXPECT_LE(height, box.height());
    }

    // Mutable so the const helpers can hand a non-const device address to the fitter and the
    // metrics.
    mutable QImage device{10, 10, QImage::Format_RGB32};
    QFont font;
};

TEST_F(LabelTextFitTest, ShortLinesKeepTheirSizeAndText) {
    const QStringList lines{"510000", "广州市天河区体育东路1号", "张伟 李娜 收"};
    const QList<FittedLine> fitted = Fit(lines);
    ASSERT_EQ(fitted.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fitted[i].text, lines[i]);
        EXPECT_EQ(fitted[i].font.pointSizeF(), kStart);
    }
    ExpectInside(fitted, {703, 353});
}

TEST_F(LabelTextFitTest, ALongLineIsMadeSmallerWholeWhileItFitsAtTheMinimum) {
    const QString address = "广东省广州市天河区体育东路体育西横街123号"; // 22 characters
    const QList<FittedLine> fitted = Fit({"510000", address});
    ASSERT_EQ(fitted.size(), 2);
    EXPECT_EQ(fitted[1].text, address);
    EXPECT_LT(fitted[1].font.pointSizeF(), kStart);
    // The line shrinks only as far as it needs to, staying above the 6-point minimum.
    EXPECT_GT(fitted[1].font.pointSizeF(), kMin);
    EXPECT_EQ(fitted[0].font.pointSizeF(), kStart);
    ExpectInside(fitted, {703, 353});
}

TEST_F(LabelTextFitTest, ALineTooLongAtTheMinimumIsCutWithAnEllipsis) {
    const QString address = QString("广东省广州市天河区体育东路").repeated(4);
    const QList<FittedLine> fitted = Fit({address});
    ASSERT_EQ(fitted.size(), 1);
    EXPECT_EQ(fitted[0].font.pointSizeF(), kMin);
    EXPECT_TRUE(fitted[0].text.endsWith("…")) << fitted[0].text.toStdString();
    EXPECT_TRUE(address.startsWith(fitted[0].text.chopped(1)));
    // More than 10 of the 52 characters remain, so the cut keeps what fits rather than a short
    // stub.
    EXPECT_GT(fitted[0].text.size(), 10);
    ExpectInside(fitted, {703, 353});
}

TEST_F(LabelTextFitTest, LinesTooManyForTheHeightShrinkTogetherThenTheLastAreLeftOut) {
    const QStringList four{"510000", "深圳市南山区", "张伟 李娜 收", "13812345678"};
    const QSizeF low(703, 200); // four lines fit at a smaller size
    const QList<FittedLine> smaller = Fit(four, low);
    ASSERT_EQ(smaller.size(), 4);
    EXPECT_LT(smaller[0].font.pointSizeF(), kStart);
    ExpectInside(smaller, low);

    const QSizeF lower(703, 70); // about two lines at the minimum
    const QList<FittedLine> cut = Fit(four, lower);
    ASSERT_GE(cut.size(), 1);
    ASSERT_LT(cut.size(), 4);
    // The last kept line carries the ellipsis, which shows that lines below it were left out.
    EXPECT_TRUE(cut.last().text.endsWith("…"));
    ExpectInside(cut, lower);
}

TEST_F(LabelTextFitTest, ABoxTooSmallForAnyLineShowsNothing) {
    // 10 pixels at 300 dpi are 2.4 points, less than one line's height at the 6-point minimum, so
    // the fitter returns no lines at all.
    EXPECT_TRUE(Fit({"深圳市"}, {703, 10}).isEmpty());
}

} // namespace
