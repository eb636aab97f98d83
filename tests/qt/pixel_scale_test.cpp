// Physical pixels, logical units and twips; model texts as Qt shows them.
#include "platform/qt/pixel_scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/qt/looks.h"
#include "qt_printers.h"

namespace caromin {
namespace {

TEST(PixelScaleTest, PixelsAndLogicalUnits) {
  struct Case {
    double ratio;
    int physical;
    int logical;  // physical / ratio, halves away from zero
  };
  const std::vector<Case> cases = {
      {1.0, 0, 0}, {1.0, 1023, 1023}, {1.0, -5, -5},  {2.0, 1024, 512},
      {2.0, 3, 2}, {2.0, 1, 1},       {2.0, -3, -2},  {2.0, 2, 1},
      {1.5, 3, 2}, {1.5, 4, 3},       {1.5, 100, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + " " + std::to_string(c.physical));
    const PixelScale scale(c.ratio);
    EXPECT_EQ(scale.toLogical(c.physical), c.logical);
    EXPECT_EQ(scale.toLogical(QPoint(c.physical, -c.physical)), QPoint(c.logical, -c.logical));
  }

  struct Back {
    double ratio;
    double logical;
    int physical;
  };
  const std::vector<Back> back = {
      {1.0, 12.0, 12},  {1.0, 12.5, 13}, {2.0, 12.0, 24},
      {2.0, 12.25, 25}, {2.0, -1.5, -3}, {1.5, 7.0, 11},  // 10.5, half away from zero
  };
  for (const Back& b : back) {
    SCOPED_TRACE(std::to_string(b.ratio) + " " + std::to_string(b.logical));
    const PixelScale scale(b.ratio);
    EXPECT_EQ(scale.toPhysical(b.logical), b.physical);
    EXPECT_EQ(scale.toPhysical(QPointF(b.logical, b.logical)), QPoint(b.physical, b.physical));
  }
}

TEST(PixelScaleTest, ARatioThatIsNoRatioCountsAsOne) {
  for (double ratio : {0.0, -2.0}) {
    const PixelScale scale(ratio);
    EXPECT_EQ(scale.ratio(), 1.0);
    EXPECT_EQ(scale.toLogical(37), 37);
  }
}

TEST(PixelScaleTest, TwipRectanglesRoundEachEdge) {
  struct Case {
    double ratio;
    TwipRect twips;
    QRect logical;
  };
  const std::vector<Case> cases = {
      // Edges at 6.67, 27.33, 151.67, 44.33 pixels.
      {1.0, {100, 410, 2175, 255}, {7, 27, 145, 17}},
      // ... and half that: 3.33, 13.67, 75.83, 22.17.
      {2.0, {100, 410, 2175, 255}, {3, 14, 73, 8}},
      {1.0, {0, 0, 4650, 1140}, {0, 0, 310, 76}},
      {2.0, {10680, 9525, 4650, 1140}, {356, 318, 155, 38}},  // 356, 317.5, 511, 355.5
      // Off the top left of the screen: -45.33, -33, 264.67, 43.
      {1.0, {-680, -495, 4650, 1140}, {-45, -33, 310, 76}},
      // -22.67, -16.5, 132.33, 21.5: halves go away from zero on both sides.
      {2.0, {-680, -495, 4650, 1140}, {-23, -17, 155, 39}},
      // Right edge past INT_MAX twips: 143165266.53 to 143165576.53 pixels, no overflow.
      {1.0, {INT_MAX - 4649, 0, 4650, 1140}, {143165267, 0, 310, 76}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + " " + std::to_string(c.twips.left));
    EXPECT_EQ(PixelScale(c.ratio).twipsToLogical(c.twips), c.logical);
  }
}

TEST(PixelScaleTest, NeighbouringControlsMeetWithoutAGap) {
  // Controls laid edge to edge in twips stay edge to edge, whatever each one's size rounds to.
  for (double ratio : {1.0, 1.5, 2.0}) {
    const PixelScale scale(ratio);
    int left = 2347;
    for (int width : {420, 435, 465, 420, 450}) {
      const QRect a = scale.twipsToLogical({left, 0, width, 390});
      const QRect b = scale.twipsToLogical({left + width, 0, 100, 390});
      EXPECT_EQ(a.right() + 1, b.left()) << ratio << " " << left;
      left += width;
    }
  }
}

TEST(PixelScaleTest, TwipLengthsAndFontSizes) {
  struct Case {
    double ratio;
    int twips;
    double logical;
  };
  for (const Case& c : std::vector<Case>{{1.0, 1200, 80.0},
                                         {2.0, 1200, 40.0},
                                         {1.0, 375, 25.0},
                                         {2.0, 375, 12.5},
                                         {1.0, 1, 1.0 / 15}}) {
    EXPECT_DOUBLE_EQ(PixelScale(c.ratio).twipsToLogicalF(c.twips), c.logical)
        << c.ratio << " " << c.twips;
  }

  struct Font {
    double ratio;
    double points;
    int pixels;  // points * 96 / 72 / ratio, at least 1
  };
  for (const Font& f : std::vector<Font>{{1.0, 9, 12},
                                         {1.0, 10.5, 14},
                                         {1.0, 12, 16},
                                         {2.0, 9, 6},
                                         {2.0, 10.5, 7},
                                         {1.5, 12, 11},  // 10.67
                                         {1.0, 0.1, 1}}) {
    EXPECT_EQ(PixelScale(f.ratio).pointsToLogicalPixels(f.points), f.pixels)
        << f.ratio << " " << f.points;
  }
}

TEST(DisplayTextTest, EachWrittenLineBreakBecomesOneLineFeed) {
  struct Case {
    std::u16string model;
    QString shown;
  };
  const std::vector<Case> cases = {
      {u"plain", "plain"},
      {u"a\rb", "a\nb"},          // CR
      {u"a\r\nb", "a\nb"},        // CR LF
      {u"a\n\rb", "a\nb"},        // LF CR
      {u"a\nb", "a\nb"},          // a line feed stays one
      {u"a\r\rb", "a\n\nb"},      // two CRs: an empty line between
      {u"a\r\n\r\nb", "a\n\nb"},  // two CR LFs
      {u"a\n\r\n\rb", "a\n\nb"},  // two LF CRs
      {u"a\r\r\nb", "a\n\nb"},    // CR, then CR LF
      {u"a\r\n\rb", "a\n\nb"},    // CR LF then CR (or CR then LF CR): two breaks either way
      {u"\r不能保存\n\r", "\n不能保存\n"},  // at both ends, Chinese in between
  };
  for (const Case& c : cases)
    EXPECT_EQ(displayText(c.model), c.shown)
        << ::testing::PrintToString(QString::fromStdU16String(c.model));
}

}  // namespace
}  // namespace caromin
