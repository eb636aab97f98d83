// Finding the table on tables drawn as a game draws them (platform/fake/drawn_table.h): the four
// cushion edges exactly as careful pointing gives them on crisp tables and to a twentieth of a
// pixel on anti-aliased ones, with balls against the cushions and in the pocket mouths; the
// ball diameter from the cue ball or another ball; and each refusal alone on its own picture.
#include "table_finder/table_finder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/drawn_table.h"

namespace caromin {
namespace {

using namespace pool_colours;

constexpr double edgeTolerance = 0.05;
constexpr double diameterTolerance = 0.15;

Rgb darker(Rgb c) {
  return packRgb(redOf(c) * 55 / 100, greenOf(c) * 55 / 100, blueOf(c) * 55 / 100);
}

/// A table of the given cloth rectangle and ball size with a cushion darker than the cloth, in
/// a screen rectangle reaching 60 pixels beyond the cloth on every side.
DrawnTable table(double left, double top, double right, double bottom, bool antiAliased, Rgb cloth,
                 double ball) {
  DrawnTable t;
  t.area = {static_cast<int>(left) - 60, static_cast<int>(top) - 60,
            static_cast<int>(right - left) + 120, static_cast<int>(bottom - top) + 120};
  t.left = left;
  t.top = top;
  t.right = right;
  t.bottom = bottom;
  t.antiAliased = antiAliased;
  t.cloth = cloth;
  t.cushion = darker(cloth);
  t.cushionWidth = 0.8 * ball;
  t.railWidth = 2 * ball;
  t.pocketDiameter = 1.9 * ball;
  return t;
}

/// Balls where they disturb a careless search most: touching each cushion, a hair away from
/// one, in a middle and a corner pocket's mouth, and the cue ball in the open.
std::vector<DrawnBall> awkwardBalls(const DrawnTable& t, double d) {
  const double middle = (t.left + t.right) / 2;
  return {poolBall(0, t.left + 0.3 * (t.right - t.left), t.top + 0.6 * (t.bottom - t.top), d),
          poolBall(9, t.left + d / 2, t.top + 0.35 * (t.bottom - t.top), d),
          poolBall(3, t.right - d / 2 - 0.7, t.top + 0.7 * (t.bottom - t.top), d),
          poolBall(5, t.left + 0.62 * (t.right - t.left), t.top + d / 2, d),
          poolBall(14, t.left + 0.2 * (t.right - t.left), t.bottom - d / 2 - 1.5, d),
          poolBall(8, middle, t.top + 0.2 * d, d),
          poolBall(2, t.left + 0.3 * d, t.bottom - 0.3 * d, d),
          poolBall(11, t.right - 0.5 * d, t.top + 0.5 * d, d)};
}

PrecisePoint pointerOn(const DrawnTable& t) {
  return {t.left + 0.55 * (t.right - t.left) + 0.3, t.top + 0.45 * (t.bottom - t.top) + 0.2};
}

struct TableCase {
  const char* name;
  bool antiAliased;
  double left, top, right, bottom;
  Rgb cloth;
  double ball;
};

class FindsTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FindsTable, EdgesAsPointingGivesThemAndTheDiameter) {
  const TableCase& c = GetParam();
  DrawnTable t = table(c.left, c.top, c.right, c.bottom, c.antiAliased, c.cloth, c.ball);
  t.balls = awkwardBalls(t, c.ball);
  const auto result = findTable(drawTable(t), pointerOn(t));
  ASSERT_TRUE(std::holds_alternative<FoundTable>(result))
      << "refused: " << static_cast<int>(std::get<TableRefusal>(result));
  const FoundTable& found = std::get<FoundTable>(result);
  const PointedEdges pointed = pointedEdges(t);
  EXPECT_EQ(found.fields.top, pointed.top);
  EXPECT_EQ(found.fields.bottom, pointed.bottom);
  EXPECT_EQ(found.fields.left, pointed.left);
  EXPECT_EQ(found.fields.right, pointed.right);
  if (c.antiAliased) {
    // The first cushion pixel's centre lies half a pixel beyond the cloth's edge.
    EXPECT_NEAR(found.edges.top, c.top - 0.5, edgeTolerance);
    EXPECT_NEAR(found.edges.bottom, c.bottom + 0.5, edgeTolerance);
    EXPECT_NEAR(found.edges.left, c.left - 0.5, edgeTolerance);
    EXPECT_NEAR(found.edges.right, c.right + 0.5, edgeTolerance);
  } else {
    EXPECT_EQ(found.edges.top, pointed.top);
    EXPECT_EQ(found.edges.bottom, pointed.bottom);
    EXPECT_EQ(found.edges.left, pointed.left);
    EXPECT_EQ(found.edges.right, pointed.right);
  }
  ASSERT_TRUE(found.diameter.has_value());
  EXPECT_NEAR(*found.diameter, c.ball, diameterTolerance);
  ASSERT_TRUE(found.fields.diameter.has_value());
  EXPECT_EQ(*found.fields.diameter, static_cast<int>(std::lround(c.ball)) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FindsTable,
    ::testing::Values(
        TableCase{"smoothGreen", true, 160.3, 110.7, 939.6, 509.2, greenCloth, 18},
        TableCase{"smoothBlueLarge", true, 40.85, 60.15, 1320.4, 700.55, blueCloth, 28.6},
        TableCase{"smoothBurgundySmall", true, 500.5 + 0.22, 300.9, 880.05, 491.4, burgundyCloth,
                  9.3},
        TableCase{"smoothGrey", true, 200.62, 150.38, 1000.17, 552.83, greyCloth, 19.2},
        TableCase{"crispGreen", false, 160.3, 110.7, 939.6, 509.2, greenCloth, 18},
        TableCase{"crispBlueWholeEdges", false, 41, 60, 1321, 700, blueCloth, 29},
        TableCase{"crispGreySmall", false, 500.72, 300.9, 880.05, 491.4, greyCloth, 9.7}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

// Balls drawn without smoothing have no anti-aliased edge for the ball finder's fit: their
// diameter comes from their area, still within a sixth of a pixel, and the field is what G and H
// on their outermost pixels give.
TEST(FindTable, DiameterOfBallsDrawnWithoutSmoothing) {
  for (const double d : {9.6, 18.0, 21.0, 27.3}) {
    SCOPED_TRACE(testing::Message() << "diameter " << d);
    DrawnTable t = table(160.3, 110.7, 939.6, 509.2, false, greenCloth, d);
    t.crispBalls = true;
    t.balls = {poolBall(5, t.left + 0.6 * (t.right - t.left), t.top + 0.3 * (t.bottom - t.top), d),
               poolBall(0, t.left + 0.25 * (t.right - t.left) + 0.37,
                        t.top + 0.55 * (t.bottom - t.top) + 0.21, d),
               poolBall(8, (t.left + t.right) / 2, t.top + 0.2 * d, d)};
    const auto result = findTable(drawTable(t), pointerOn(t));
    ASSERT_TRUE(std::holds_alternative<FoundTable>(result));
    const FoundTable& found = std::get<FoundTable>(result);
    ASSERT_TRUE(found.diameter.has_value());
    EXPECT_NEAR(*found.diameter, d, 0.17);
    ASSERT_TRUE(found.fields.diameter.has_value());
    EXPECT_EQ(*found.fields.diameter, static_cast<int>(std::lround(d)) - 1);
  }
}

TEST(FindTable, AnywhereOnTheClothGivesTheSameTable) {
  DrawnTable t = table(160.3, 110.7, 939.6, 509.2, true, greenCloth, 18);
  t.balls = awkwardBalls(t, 18);
  const ScreenImage image = drawTable(t);
  const DrawnBall& cue = t.balls[0];
  const std::vector<PrecisePoint> pointers = {
      {t.left + 4, t.top + 40},                  // beside the left cushion
      {t.right - 3.5, t.bottom - 30},            // beside the right cushion, near a corner pocket
      {(t.left + t.right) / 2 + 30, t.top + 3},  // under the top cushion, beside the middle pocket
      {t.left + 30, t.bottom - 30},              // near a corner
      {cue.x + 12.5, cue.y},                     // just beside the cue ball
  };
  const auto first = findTable(image, pointerOn(t));
  ASSERT_TRUE(std::holds_alternative<FoundTable>(first));
  const FoundTable& expected = std::get<FoundTable>(first);
  for (const PrecisePoint& pointer : pointers) {
    SCOPED_TRACE(testing::Message() << "pointer at " << pointer.x << ", " << pointer.y);
    const auto result = findTable(image, pointer);
    ASSERT_TRUE(std::holds_alternative<FoundTable>(result))
        << "refused: " << static_cast<int>(std::get<TableRefusal>(result));
    const FoundTable& found = std::get<FoundTable>(result);
    EXPECT_NEAR(found.edges.top, expected.edges.top, edgeTolerance);
    EXPECT_NEAR(found.edges.bottom, expected.edges.bottom, edgeTolerance);
    EXPECT_NEAR(found.edges.left, expected.edges.left, edgeTolerance);
    EXPECT_NEAR(found.edges.right, expected.edges.right, edgeTolerance);
    EXPECT_EQ(found.fields.diameter, expected.fields.diameter);
  }
}

TEST(FindTable, BallsAHairFromACrispCushionLeaveItsEdgeExact) {
  // The faint rim of a ball a pixel from the cushion falls in the pixels a line's edge is read
  // from while the line still stops where the others do.
  const double d = 13.688;
  DrawnTable t = table(150.807, 120.180, 693.226, 391.345, false, greenCloth, d);
  t.balls = {
      poolBall(14, 185.523, t.bottom - d / 2 - 1.1, d), poolBall(6, 400.2, t.top + d / 2 + 1.1, d),
      poolBall(3, t.left + d / 2 + 1.1, 250.3, d), poolBall(12, t.right - d / 2 - 1.1, 300.6, d)};
  const auto result = findTable(drawTable(t), {450.3, 250.6});
  ASSERT_TRUE(std::holds_alternative<FoundTable>(result));
  const FoundTable& found = std::get<FoundTable>(result);
  EXPECT_EQ(found.edges.top, 120);
  EXPECT_EQ(found.edges.bottom, 392);
  EXPECT_EQ(found.edges.left, 150);
  EXPECT_EQ(found.edges.right, 694);
}

TEST(FindTable, WithoutABallFindsTheEdgesAndNoDiameter) {
  const DrawnTable t = table(160.3, 110.7, 939.6, 509.2, true, greenCloth, 18);
  const auto result = findTable(drawTable(t), pointerOn(t));
  ASSERT_TRUE(std::holds_alternative<FoundTable>(result));
  const FoundTable& found = std::get<FoundTable>(result);
  EXPECT_NEAR(found.edges.left, 159.8, edgeTolerance);
  EXPECT_NEAR(found.edges.bottom, 509.7, edgeTolerance);
  EXPECT_FALSE(found.diameter.has_value());
  EXPECT_FALSE(found.fields.diameter.has_value());
}

TEST(FindTable, ADiameterWithoutACueBallFromAnotherBall) {
  DrawnTable t = table(160.3, 110.7, 939.6, 509.2, true, blueCloth, 18);
  t.balls = {poolBall(4, 420.4, 250.7, 21.3), poolBall(12, 700.2, 400.1, 21.3)};
  const auto result = findTable(drawTable(t), pointerOn(t));
  ASSERT_TRUE(std::holds_alternative<FoundTable>(result));
  const FoundTable& found = std::get<FoundTable>(result);
  ASSERT_TRUE(found.diameter.has_value());
  EXPECT_NEAR(*found.diameter, 21.3, diameterTolerance);
  EXPECT_EQ(found.fields.diameter, 20);
}

struct RefusalCase {
  const char* name;
  TableRefusal refusal;
};

/// The picture and pointer of each refusal: one fault on an otherwise findable table.
void drawRefused(const std::string& name, ScreenImage& image, PrecisePoint& pointer) {
  DrawnTable t = table(160.3, 110.7, 939.6, 509.2, true, greenCloth, 18);
  t.balls = awkwardBalls(t, 18);
  pointer = pointerOn(t);
  if (name == "onTheCushion") {
    pointer = {t.left - 6, 300};
  } else if (name == "onABall") {
    pointer = {t.balls[0].x, t.balls[0].y};
  } else if (name == "cutOnTheRight") {
    t.area.width = static_cast<int>(t.right - t.area.x) - 40;
  } else if (name == "cutAtTheTop") {
    t.area.height -= static_cast<int>(t.top - t.area.y) + 30;
    t.area.y = static_cast<int>(t.top) + 30;
  } else if (name == "twoColours") {
    t.rightHalfCloth = blueCloth;
    pointer = {t.left + 0.3 * (t.right - t.left), 300};
  } else if (name == "coveredCorner") {
    t.covers = {{{700, 380, 400, 300}, 0xE0E0E0}};
  } else if (name == "coveredSide") {
    t.covers = {{{300, 40, 200, 140}, 0x303040}};
  }
  image = drawTable(t);
  if (name == "white") {
    for (Rgb& p : image.pixels) p = 0xFFFFFF;
  } else if (name == "noise") {
    std::mt19937 engine(7);
    for (Rgb& p : image.pixels) p = static_cast<Rgb>(engine() & 0xFFFFFF);
  }
}

class RefusesTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusesTable, WithItsReason) {
  ScreenImage image;
  PrecisePoint pointer;
  drawRefused(GetParam().name, image, pointer);
  const auto result = findTable(image, pointer);
  ASSERT_TRUE(std::holds_alternative<TableRefusal>(result))
      << "found left " << std::get<FoundTable>(result).edges.left << " right "
      << std::get<FoundTable>(result).edges.right;
  EXPECT_EQ(std::get<TableRefusal>(result), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusesTable,
    ::testing::Values(RefusalCase{"onTheCushion", TableRefusal::noCloth},
                      RefusalCase{"onABall", TableRefusal::noCloth},
                      RefusalCase{"cutOnTheRight", TableRefusal::cutByImageEdge},
                      RefusalCase{"cutAtTheTop", TableRefusal::cutByImageEdge},
                      RefusalCase{"twoColours", TableRefusal::twoColouredCloth},
                      RefusalCase{"coveredCorner", TableRefusal::covered},
                      RefusalCase{"coveredSide", TableRefusal::covered},
                      RefusalCase{"noise", TableRefusal::noCloth},
                      RefusalCase{"white", TableRefusal::cutByImageEdge}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) {
      return std::string(param.param.name);
    });

TEST(FindTable, RefusesImagesThatAreNoPicture) {
  ScreenImage empty;
  EXPECT_EQ(std::get<TableRefusal>(findTable(empty, {0, 0})), TableRefusal::noCloth);
  ScreenImage wrongSize;
  wrongSize.area = {0, 0, 100, 100};
  wrongSize.pixels.assign(10, greenCloth);
  EXPECT_EQ(std::get<TableRefusal>(findTable(wrongSize, {50, 50})), TableRefusal::noCloth);
  ScreenImage plain;
  plain.area = {0, 0, 100, 100};
  plain.pixels.assign(10000, greenCloth);
  EXPECT_EQ(std::get<TableRefusal>(findTable(plain, {NAN, 50})), TableRefusal::noCloth);
  EXPECT_EQ(std::get<TableRefusal>(findTable(plain, {500, 50})), TableRefusal::noCloth);
}

}  // namespace
}  // namespace caromin
