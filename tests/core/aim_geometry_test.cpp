#include "shot/aim_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "printers.h"

namespace caromin {

namespace {

struct GhostCase {
  const char* what;
  ScreenPoint a;
  ScreenPoint b;
  i16 diameter;
  ScreenPoint expected;
};

TEST(AimGeometry, GhostBallPoint) {
  const GhostCase cases[] = {
      {"straight along X", {100, 100}, {200, 100}, 20, {80, 100}},
      // dist = floor(111.80) = 111, ratio 5.55: offsets floor(100/5.55) = 18 and
      // floor(50/5.55) = 9. Without cutting dist first the ratio would be 5.59 and X 217.
      {"distance cut before the ratio", {200, 150}, {100, 100}, 20, {218, 159}},
      // The same pair the other way round: offsets are cut towards A, so X = 100 - 18, not
      // 100 - 19 as a floor of the negative quotient would give.
      {"offsets cut towards A", {100, 100}, {200, 150}, 20, {82, 91}},
      {"B closer than a ball", {300, 200}, {310, 200}, 20, {280, 200}},
      {"diameter 10", {100, 100}, {130, 140}, 10, {94, 92}},
      // dist 44, ratio 2.2 (just above 11/5 as a double): 33 / 2.2 = 14.999..., cut to 14,
      // where 33 * 20 / 44 would give exactly 15.
      {"divided by the ratio, not multiplied", {130, 133}, {100, 100}, 20, {143, 147}},
      {"agreeing Y left alone", {250, 300}, {150, 300}, 20, {270, 300}},
      {"agreeing X left alone", {250, 300}, {250, 500}, 20, {250, 280}},
  };
  for (const GhostCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ghostBallPoint(c.a, c.b, c.diameter), c.expected);
  }
}

TEST(AimGeometry, GhostBallPointWithoutDirectionOrDiameterHasNoResult) {
  EXPECT_EQ(ghostBallPoint({300, 200}, {300, 200}, 20), std::nullopt);
  EXPECT_EQ(ghostBallPoint({0, 0}, {0, 0}, 20), std::nullopt);
  EXPECT_EQ(ghostBallPoint({300, 200}, {400, 200}, 0), std::nullopt);
  EXPECT_EQ(ghostBallPoint({300, 200}, {400, 200}, -5), std::nullopt);
}

/// A table whose four cushion lines are the ones the bank examples use.
TableCalibration cushions() {
  TableCalibration t;
  t.ballDiameter = 20;
  t.topCushionY = 100;
  t.bottomCushionY = 400;
  t.leftCushionX = 100;
  t.rightCushionX = 700;
  return t;
}

struct BankCase {
  const char* what;
  ScreenPoint p1;
  ScreenPoint p2;
  char16_t cushion;
  ScreenPoint expected;
};

TEST(AimGeometry, BankPoint) {
  const BankCase cases[] = {
      // d1 = 100, d2 = 50: X = 100 + 200 * 100 / 150 = 233.3.
      {"top", {100, 200}, {300, 150}, u'1', {233, 100}},
      {"top, 12.5 to even", {10, 200}, {15, 200}, u'1', {12, 100}},
      {"top, 13.5 to even", {10, 200}, {17, 200}, u'1', {14, 100}},
      // d1 = 400, d2 = 200: Y = 200 + 100 * 400 / 600 = 266.7.
      {"right", {300, 200}, {500, 300}, u'4', {700, 267}},
      {"left", {300, 200}, {300, 300}, u'3', {100, 250}},
      {"bottom", {200, 300}, {400, 300}, u'2', {300, 400}},
      // d1 = 100, d2 = 300: Y = 300 - 5 * 100 / 400 = 298.75.
      {"left, backwards along the cushion", {200, 300}, {400, 295}, u'3', {100, 299}},
      {"bottom, -12.5 to even", {-10, 300}, {-15, 300}, u'2', {-12, 400}},
  };
  const TableCalibration table = cushions();
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bankPoint(c.p1, c.p2, c.cushion, table), c.expected);
  }
}

TEST(AimGeometry, BankPointDoesNotDependOnThePointOrderApartFromRounding) {
  const TableCalibration table = cushions();
  const std::pair<ScreenPoint, ScreenPoint> pairs[] = {
      {{100, 200}, {300, 150}}, {{300, 200}, {500, 300}}, {{137, 291}, {612, 173}},
      {{650, 380}, {140, 120}}, {{401, 399}, {399, 101}}, {{10, 200}, {17, 200}},
  };
  for (const auto& [p1, p2] : pairs) {
    for (char16_t cushion : {u'1', u'2', u'3', u'4'}) {
      SCOPED_TRACE(testing::Message()
                   << "cushion " << static_cast<char>(cushion) << " points (" << p1.x << ", "
                   << p1.y << ") (" << p2.x << ", " << p2.y << ")");
      const std::optional<ScreenPoint> forward = bankPoint(p1, p2, cushion, table);
      const std::optional<ScreenPoint> backward = bankPoint(p2, p1, cushion, table);
      ASSERT_TRUE(forward && backward);
      EXPECT_LE(std::abs(forward->x - backward->x), 1);
      EXPECT_LE(std::abs(forward->y - backward->y), 1);
      // The bank point lies on the cushion line and between the two points along it.
      if (cushion == u'1' || cushion == u'2') {
        EXPECT_EQ(forward->y, cushion == u'1' ? table.topCushionY : table.bottomCushionY);
        EXPECT_GE(forward->x, std::min(p1.x, p2.x));
        EXPECT_LE(forward->x, std::max(p1.x, p2.x));
      } else {
        EXPECT_EQ(forward->x, cushion == u'3' ? table.leftCushionX : table.rightCushionX);
        EXPECT_GE(forward->y, std::min(p1.y, p2.y));
        EXPECT_LE(forward->y, std::max(p1.y, p2.y));
      }
    }
  }
}

TEST(AimGeometry, BankPointWithoutSolutionOrCushionHasNoResult) {
  const TableCalibration table = cushions();
  // Both points on the top cushion line: d1 + d2 = 0.
  EXPECT_EQ(bankPoint({200, 100}, {300, 100}, u'1', table), std::nullopt);
  // One point as far outside the right cushion as the other is inside it.
  EXPECT_EQ(bankPoint({650, 200}, {750, 300}, u'4', table), std::nullopt);
  EXPECT_EQ(bankPoint({200, 350}, {300, 450}, u'2', table), std::nullopt);
  EXPECT_EQ(bankPoint({90, 200}, {110, 300}, u'3', table), std::nullopt);
  for (char16_t code : {u'0', u'5', u'7', u'a', u'\0'}) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(bankPoint({200, 200}, {300, 300}, code, table), std::nullopt);
  }
}

TEST(AimGeometry, FarOutsideTheScreenResultsSaturate) {
  // The differences saturate at 32767 and so does the point beyond A.
  EXPECT_EQ(ghostBallPoint({32767, 32767}, {-32768, -32768}, 20), (ScreenPoint{32767, 32767}));
  EXPECT_EQ(ghostBallPoint({-32768, -32768}, {32767, 32767}, 20), (ScreenPoint{-32768, -32768}));
  // dist 32760, ratio 1638: 20 pixels beyond 32760 stops at 32767 instead of wrapping.
  EXPECT_EQ(ghostBallPoint({32760, 0}, {0, 0}, 20), (ScreenPoint{32767, 0}));
  EXPECT_EQ(ghostBallPoint({-32760, 0}, {0, 0}, 20), (ScreenPoint{-32768, 0}));

  TableCalibration table;
  // d1 = 100, d2 = -99: the line meets the cushion 100 000 pixels away.
  EXPECT_EQ(bankPoint({0, 100}, {1000, -99}, u'1', table), (ScreenPoint{32767, 0}));
  EXPECT_EQ(bankPoint({0, 100}, {-1000, -99}, u'1', table), (ScreenPoint{-32768, 0}));
  EXPECT_EQ(bankPoint({100, 0}, {-99, 1000}, u'3', table), (ScreenPoint{0, 32767}));
}

TEST(AimGeometry, PocketPoints) {
  TableCalibration t;
  t.leftCushionX = 110;
  t.rightCushionX = 690;
  t.topCushionY = 160;
  t.bottomCushionY = 440;
  t.middlePocketX = 400;
  t.topMiddlePocketY = 143;
  t.bottomMiddlePocketY = 457;
  const std::pair<char16_t, ScreenPoint> pockets[] = {
      {u'1', {110, 160}}, {u'2', {400, 143}}, {u'3', {690, 160}},
      {u'4', {110, 440}}, {u'5', {400, 457}}, {u'6', {690, 440}},
  };
  for (const auto& [key, point] : pockets) {
    SCOPED_TRACE(static_cast<char>(key));
    EXPECT_EQ(pocketPoint(key, t), point);
  }
  for (char16_t key : {u'0', u'7', u'9', u'x'}) EXPECT_EQ(pocketPoint(key, t), std::nullopt);
}

/// The table of the chain examples: D 20, cushion lines 100/400 and 100/700, middle pockets
/// at X 400, Y 87 and 413. Pockets: P1 (100, 100), P2 (400, 87), P3 (700, 100),
/// P4 (100, 400), P5 (400, 413), P6 (700, 400).
TableCalibration chainTable() {
  TableCalibration t = cushions();
  t.middlePocketX = 400;
  t.topMiddlePocketY = 87;
  t.bottomMiddlePocketY = 413;
  return t;
}

/// Target T (500, 300), temporary balls A (420, 240) and B (440, 260), white ball W (200, 350).
ShotState chainBalls() {
  ShotState s;
  s.targetBall = {500, 300};
  s.ballA = {420, 240};
  s.ballB = {440, 260};
  s.cueBall = {200, 350};
  return s;
}

struct ChainCase {
  std::u16string keys;
  ScreenPoint expected;
};

// Each expected point worked out from the ghost-ball and bank formulas; the steps are noted.
TEST(AimGeometry, ShotChainOfEveryFamily) {
  const ChainCase cases[] = {
      // ghost(T, P3): dist 282, ratio 14.1, offsets floor(200 / 14.1) = 14.
      {u"13", {486, 314}},
      // K = bank(T, P4, top): d1 200, d2 300, X = 500 - 400 * 200 / 500 = 340 -> (340, 100);
      // ghost(T, K): dist 256, ratio 12.8, offsets floor(160 / 12.8) = 12, floor(200 / 12.8) = 15.
      {u"1714", {512, 315}},
      // G = ghost(T, P5): dist 150, ratio 7.5, floor(100 / 7.5) = 13, floor(113 / 7.5) = 15
      // -> (513, 285); ghost(A, G): dist 103, ratio 5.15, floor(93 / 5.15) = 18,
      // floor(45 / 5.15) = 8.
      {u"215", {402, 232}},
      // ghost(A, T): dist 100, ratio 5, offsets 16 and 12.
      {u"217", {404, 228}},
      // G = ghost(T, P4) = (519, 296); H = ghost(B, G) = (422, 252); ghost(A, H): dist 12,
      // ratio 0.6, floor(2/0.6) = 3, floor(12/0.6) = 20.
      {u"2214", {417, 220}},
      // H = ghost(B, T) = (424, 249); ghost(A, H): dist 9, ratio 0.45 -> (412, 220).
      {u"2217", {412, 220}},
      // G = ghost(T, P1) = (517, 308); K = bank(A, G, top): d1 140, d2 208,
      // X = 420 + 97 * 140 / 348 = 459.02 -> (459, 100); ghost(A, K) = (415, 259).
      {u"23111", {415, 259}},
      // K = bank(A, T, left): d1 320, d2 400, Y = 240 + 60 * 320 / 720 = 266.67 -> (100, 267);
      // ghost(A, K): dist 321, ratio 16.05, floor(320/16.05) = 19, floor(27/16.05) = 1.
      {u"23317", {439, 239}},
      // G = ghost(T, P2) = (508, 318); bank(W, G, right): d1 500, d2 192,
      // Y = 350 - 32 * 500 / 692 = 326.88 -> (700, 327).
      {u"31412", {700, 327}},
      // bank(W, T, bottom): d1 50, d2 100, X = 200 + 300 * 50 / 150 = 300.
      {u"31217", {300, 400}},
      // G = ghost(T, P6) = (483, 292); H = ghost(A, G) = (405, 228); bank(W, H, left):
      // d1 100, d2 305, Y = 350 - 122 * 100 / 405 = 319.88 -> (100, 320).
      {u"313216", {100, 320}},
      // H = ghost(A, T) = (404, 228); bank(W, H, top): d1 250, d2 128,
      // X = 200 + 204 * 250 / 378 = 334.92 -> (335, 100).
      {u"311217", {335, 100}},
  };
  const TableCalibration table = chainTable();
  const ShotState balls = chainBalls();
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(std::string(c.keys.begin(), c.keys.end()));
    EXPECT_EQ(shotChain(c.keys, balls, table), c.expected);
  }
}

TEST(AimGeometry, SequenceThatIsNoShotGivesNothing) {
  const TableCalibration table = chainTable();
  const ShotState balls = chainBalls();
  // Unfinished shots, shots with a digit too many, and digits where no shot has them.
  const std::u16string notShots[] = {
      u"",      u"1",    u"17",     u"171",    u"18",      u"10", u"130", u"1751", u"131",
      u"17k3",  u"2",    u"21",     u"218",    u"2170",    u"22", u"221", u"222",  u"23",
      u"2351",  u"2311", u"231117", u"24",     u"3",       u"31", u"311", u"3111", u"3151",
      u"31131", u"321",  u"31321",  u"313218", u"3132161", u"4",  u"0",   u"7",    u"x3",
  };
  for (const std::u16string& keys : notShots) {
    SCOPED_TRACE(std::string(keys.begin(), keys.end()));
    EXPECT_EQ(shotChain(keys, balls, table), std::nullopt);
  }
}

TEST(AimGeometry, ChainWithAStepWithoutSolutionGivesNothing) {
  const TableCalibration table = chainTable();
  ShotState balls = chainBalls();
  balls.ballA = balls.targetBall;  // two balls recorded at the same point
  EXPECT_EQ(shotChain(u"217", balls, table), std::nullopt);
  EXPECT_EQ(shotChain(u"311217", balls, table), std::nullopt);

  balls = chainBalls();
  balls.cueBall = {200, 100};  // white ball on the top cushion, aim point too: no bank
  balls.targetBall = {300, 100};
  EXPECT_EQ(shotChain(u"31117", balls, table), std::nullopt);
  // A pocket on the cushion line and the target ball on it as well.
  balls.targetBall = {400, 100};
  EXPECT_EQ(shotChain(u"1713", balls, table), std::nullopt);
}

}  // namespace
}  // namespace caromin
