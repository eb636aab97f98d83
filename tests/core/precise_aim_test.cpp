// Precise aiming's geometry: the shot chain in real numbers and the far pixel on the aim line.
#include "shot/precise_aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace caromin {
namespace {

using Point = PrecisePoint;

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
/// The sine of the angle between the directions from `o` to `a` and from `o` to `b`.
double sineBetween(Point o, Point a, Point b) {
  const double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
  return std::abs(ax * by - ay * bx) / (std::hypot(ax, ay) * std::hypot(bx, by));
}
bool sameDirection(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y) > 0;
}

// A table 800 x 400 with its cushion edges at fractions of a pixel, and a ball of 19.37 px: the
// contact lines lie half a ball inside the edges.
const PreciseTable kTable{19.37, false, 100.25, 500.5, 80.75, 880.5};
constexpr double kLeft = 80.75 + 19.37 / 2, kRight = 880.5 - 19.37 / 2;
constexpr double kTop = 100.25 + 19.37 / 2, kBottom = 500.5 - 19.37 / 2;

/// Checks that `ghost` is the ghost-ball point that drives the ball at `ball` towards `to`.
void expectGhost(Point ghost, Point ball, Point to) {
  EXPECT_NEAR(distance(ghost, ball), kTable.ballDiameter, 1e-9);
  EXPECT_NEAR(sineBetween(ball, to, ghost), 0, 1e-12) << "not on the line";
  EXPECT_FALSE(sameDirection(ball, to, ghost)) << "on the pocket's side of the ball";
}

/// Checks the mirror rule: `bank` on the contact line `line` of `cushion`, angle in = angle out.
void expectBank(Point bank, Point from, Point to, char16_t cushion) {
  const bool horizontal = cushion == u'1' || cushion == u'2';
  const double line = cushion == u'1'   ? kTop
                      : cushion == u'2' ? kBottom
                      : cushion == u'3' ? kLeft
                                        : kRight;
  EXPECT_DOUBLE_EQ(horizontal ? bank.y : bank.x, line);
  // Equal angles: the slopes towards the line are mirror images.
  const double inAlong = horizontal ? bank.x - from.x : bank.y - from.y;
  const double inAcross = std::abs(horizontal ? bank.y - from.y : bank.x - from.x);
  const double outAlong = horizontal ? to.x - bank.x : to.y - bank.y;
  const double outAcross = std::abs(horizontal ? to.y - bank.y : to.x - bank.x);
  EXPECT_NEAR(inAlong * outAcross, outAlong * inAcross, 1e-9);
}

TEST(PreciseShotChainTest, EachFamilyBuildsExactGhostBallAndBankPoints) {
  const Point target{400.3, 300.7};
  const Point a{600.45, 250.2};
  const Point b{700.8, 420.35};
  const Point cue{200.6, 450.1};
  const PreciseBalls balls{target, a, b, cue};
  const Point pocket1{kLeft, kTop};
  const Point pocket5{(kLeft + kRight) / 2, kBottom + 2 * kTable.ballDiameter / 3};

  // Direct: the ghost point of the target towards pocket 1.
  const auto direct = preciseShotChain(u"11", balls, kTable);
  ASSERT_TRUE(direct);
  expectGhost(*direct, target, pocket1);

  // Target bank off the bottom cushion into pocket 1.
  const auto targetBank = preciseShotChain(u"1721", balls, kTable);
  ASSERT_TRUE(targetBank);
  // The target's ghost point looks at the bank point, which mirrors target -> pocket.
  const double t = (kBottom - target.y) / ((kBottom - target.y) + (kBottom - pocket1.y));
  const Point bank{target.x + (pocket1.x - target.x) * t, kBottom};
  expectBank(bank, target, pocket1, u'2');
  expectGhost(*targetBank, target, bank);

  // Combination: A onto the target, into the middle pocket 5.
  const auto combination = preciseShotChain(u"215", balls, kTable);
  ASSERT_TRUE(combination);
  const Point targetGhost = *preciseShotChain(u"15", balls, kTable);
  expectGhost(targetGhost, target, pocket5);
  expectGhost(*combination, a, targetGhost);

  // Two-ball combination: A onto B onto the target.
  const auto twoBalls = preciseShotChain(u"2215", balls, kTable);
  ASSERT_TRUE(twoBalls);
  const double k = kTable.ballDiameter / distance(b, targetGhost);
  const Point bGhost{b.x + (b.x - targetGhost.x) * k, b.y + (b.y - targetGhost.y) * k};
  expectGhost(bGhost, b, targetGhost);
  expectGhost(*twoBalls, a, bGhost);

  // Full hit on the target with A (key 7): A's ghost point looks at the target's centre.
  const auto fullHit = preciseShotChain(u"217", balls, kTable);
  ASSERT_TRUE(fullHit);
  expectGhost(*fullHit, a, target);

  // Cue-ball bank off the left cushion onto the target's ghost point for pocket 5.
  const auto cueBank = preciseShotChain(u"31315", balls, kTable);
  ASSERT_TRUE(cueBank);
  expectBank(*cueBank, cue, targetGhost, u'3');
}

TEST(PreciseShotChainTest, NoAimPointWithoutTheBallsOrADirection) {
  const Point target{400.3, 300.7};
  struct Case {
    const char* name;
    std::u16string keys;
    PreciseBalls balls;
    PreciseTable table;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"no complete shot", u"1", {target, {}, {}, {}}, kTable},
      {"target not recorded", u"11", {}, kTable},
      {"ball A not recorded", u"211", {target, {}, {}, {}}, kTable},
      {"target on the pocket point", u"11", {Point{kLeft, kTop}, {}, {}, {}}, kTable},
      {"A on the target's ghost point",
       u"211",
       {target, *preciseShotChain(u"11", {target, {}, {}, {}}, kTable), {}, {}},
       kTable},
      {"bank along the cushion line",
       u"31117",
       {Point{500, kTop}, {}, {}, Point{300, kTop}},
       kTable},
      {"no diameter", u"11", {target, {}, {}, {}}, PreciseTable{0, false, 100, 500, 80, 880}},
      {"diameter not a number",
       u"11",
       {target, {}, {}, {}},
       PreciseTable{nan, false, 100, 500, 80, 880}},
      {"edge not a number",
       u"11",
       {target, {}, {}, {}},
       PreciseTable{20, false, nan, 500, 80, 880}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(preciseShotChain(c.keys, c.balls, c.table));
  }
}

/// The best any pixel of `limit` could do: the smallest sine of the angle to the ray among the
/// pixels on the ray's side that lie at least as far out along it as the search starts.
double bestPossibleSine(Point from, Point towards, PixelRect limit) {
  const double reach = distance(from, towards);
  const Point u{(towards.x - from.x) / reach, (towards.y - from.y) / reach};
  double exit = std::numeric_limits<double>::infinity();
  const double x1 = limit.x + limit.width - 1, y1 = limit.y + limit.height - 1;
  if (u.x > 0) exit = std::min(exit, (x1 - from.x) / u.x);
  if (u.x < 0) exit = std::min(exit, (limit.x - from.x) / u.x);
  if (u.y > 0) exit = std::min(exit, (y1 - from.y) / u.y);
  if (u.y < 0) exit = std::min(exit, (limit.y - from.y) / u.y);
  const double start = std::min(reach, exit);
  const bool alongX = std::abs(u.x) >= std::abs(u.y);
  double best = std::numeric_limits<double>::infinity();
  for (int y = limit.y; y <= y1; ++y) {
    for (int x = limit.x; x <= x1; ++x) {
      const Point p{static_cast<double>(x), static_cast<double>(y)};
      const double along = alongX ? (p.x - from.x) / u.x : (p.y - from.y) / u.y;
      if (along < start - 1e-9 || !sameDirection(from, towards, p)) continue;
      best = std::min(best, sineBetween(from, towards, p));
    }
  }
  return best;
}

TEST(FarPixelOnLineTest, TheBestPixelOutToTheEdge) {
  const PixelRect screen{0, 0, 640, 400};
  struct Case {
    const char* name;
    Point from;
    Point towards;
    PixelRect limit;
  };
  const std::vector<Case> cases = {
      {"horizontal", {100.3, 200}, {150.7, 200}, screen},
      {"horizontal, leftwards", {300.4, 120.2}, {250.1, 120.2}, screen},
      {"vertical", {320, 350.25}, {320, 300.5}, screen},
      {"45 degrees", {100.5, 100.5}, {110.5, 110.5}, screen},
      {"steep", {200.37, 390.81}, {203.11, 351.26}, screen},
      {"shallow, upwards", {20.6, 300.3}, {90.9, 293.17}, screen},
      {"near the screen's edge", {636.2, 10.4}, {638.9, 30.75}, screen},
      {"aim point off the screen", {600.2, 380.1}, {700.4, 420.9}, screen},
      {"inside a table", {400.17, 250.91}, {430.66, 230.02}, PixelRect{81, 101, 799, 399}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixel = farPixelOnLine(c.from, c.towards, c.limit);
    ASSERT_TRUE(pixel);
    const Point p{static_cast<double>(pixel->x), static_cast<double>(pixel->y)};
    EXPECT_TRUE(p.x >= c.limit.x && p.x < c.limit.x + c.limit.width && p.y >= c.limit.y &&
                p.y < c.limit.y + c.limit.height)
        << "outside the limit: " << p.x << "," << p.y;
    EXPECT_TRUE(sameDirection(c.from, c.towards, p)) << "behind the cue ball";
    EXPECT_NEAR(sineBetween(c.from, c.towards, p), bestPossibleSine(c.from, c.towards, c.limit),
                1e-12);
  }
}

TEST(FarPixelOnLineTest, FarOutTheAngleIsFarSmallerThanAtTheAimPoint) {
  // One ball width from the cue ball, a whole pixel can be off by half a pixel: ~1.4 degrees
  // at 20 px. Out to the edge of an 800-pixel table the best pixel is off by far less.
  const Point cue{150.43, 212.71};
  const Point aim{168.9, 219.28};
  const auto pixel = farPixelOnLine(cue, aim, PixelRect{81, 101, 799, 399});
  ASSERT_TRUE(pixel);
  const Point p{static_cast<double>(pixel->x), static_cast<double>(pixel->y)};
  const double degrees = std::asin(sineBetween(cue, aim, p)) * 180 / 3.14159265358979;
  EXPECT_LT(degrees, 0.01);
  EXPECT_GT(distance(cue, p), 500);
}

TEST(FarPixelOnLineTest, NoPixelWithoutADirectionOrFromOutside) {
  const PixelRect screen{0, 0, 640, 400};
  EXPECT_FALSE(farPixelOnLine({100, 100}, {100, 100}, screen));
  EXPECT_FALSE(farPixelOnLine({-20, 100}, {100, 100}, screen));
  EXPECT_FALSE(farPixelOnLine({100, 100}, {200, 100}, PixelRect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace caromin
