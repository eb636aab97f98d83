// Precise aiming through the whole program on the fake desktop: the screen shows anti-aliased
// balls at fractional centres; the user calibrates and types shots as usual, pointing at the
// pixel under each ball's centre; the pointer must end on the exact line from the cue ball.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/fake/drawn_balls.h"
#include "program_fixture.h"
#include "shot/aim_geometry.h"

namespace caromin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A table whose cushion edges are the pixels 100 (top), 500 (bottom), 80 (left) and 880
// (right), with balls 20.6 px across: the contact lines lie half a ball inside the edges.
constexpr double kDiameter = 20.6;
constexpr double kLeft = 80 + kDiameter / 2, kTop = 100 + kDiameter / 2;
constexpr double kRight = 880 - kDiameter / 2;

struct Point {
  double x, y;
};

int nearestPixel(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

/// The ghost-ball point that drives the ball at `ball` towards `to`.
Point ghost(Point ball, Point to) {
  const double d = std::hypot(ball.x - to.x, ball.y - to.y);
  return {ball.x + (ball.x - to.x) * kDiameter / d, ball.y + (ball.y - to.y) * kDiameter / d};
}

/// The angle in degrees between the directions from `from` to `a` and to `b`.
double degreesBetween(Point from, Point a, Point b) {
  const double angle =
      std::atan2(a.y - from.y, a.x - from.x) - std::atan2(b.y - from.y, b.x - from.x);
  return std::abs(std::remainder(angle, 2 * kPi)) * 180 / kPi;
}

class PreciseShotTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    start();
    CalibrationWindow& form = openCalibration();
    form.fire(WindowEvent::Click, "Check3");
    ASSERT_TRUE(program.state().preferences.preciseAiming);
  }

  void show(std::vector<DrawnBall> balls, std::vector<DrawnCover> covers = {}) {
    desktop.screenPixels =
        drawBalls(PixelRect{0, 0, 1024, 768}, pool_colours::greenCloth, balls, covers);
  }

  /// Calibrates as a user does: the cushion edges typed, the diameter taken with G on the
  /// ball's leftmost pixel and H on its rightmost, on the ball at `ball`.
  void calibrateOn(Point ball) {
    CalibrationWindow& form = openCalibration();
    testing::fillCalibration(form, u"100", u"500", u"80", u"880", u"");
    form.setFocus("Text5");
    const double half = kDiameter / 2;
    pointer(static_cast<int>(std::ceil(ball.x - half)), nearestPixel(ball.y));
    form.typeText("Text5", u"G");
    wait(10);
    pointer(static_cast<int>(std::floor(ball.x + half)), nearestPixel(ball.y));
    form.typeText("Text5", u"H");
    wait(10);
    form.fire(WindowEvent::Click, "Command2");
    wait(10);
  }

  /// Types `keys`, pointing for each at the pixel under the given point; waits for the glide.
  void shoot(const std::vector<std::pair<char, Point>>& keys) {
    for (const auto& [code, at] : keys) {
      keyAt(code, nearestPixel(at.x), nearestPixel(at.y));
      wait(1);
    }
    wait(600);  // the glide is over; the dwell holds the pointer
  }

  Point held() const {
    return {static_cast<double>(desktop.pointer.x), static_cast<double>(desktop.pointer.y)};
  }
  std::u16string status() { return panel().statusLine.text(); }
};

TEST_F(PreciseShotTest, ACombinationIsAimedOnTheExactLineFromTheCueBall) {
  const Point cue{203.37, 402.71};
  const Point a{412.62, 318.18};
  const Point target{561.29, 254.46};
  show({poolBall(0, cue.x, cue.y, kDiameter), poolBall(2, a.x, a.y, kDiameter),
        poolBall(11, target.x, target.y, kDiameter)});
  calibrateOn(cue);
  ASSERT_TRUE(program.state().fittedDiameter);
  EXPECT_NEAR(*program.state().fittedDiameter, kDiameter, 0.15);
  EXPECT_TRUE(program.state().preciseTable.diameterFitted);

  // Ball A onto the target, into the top right pocket (3).
  shoot({{'2', a}, {'1', target}, {'3', {0, 0}}});
  const Point pocket{kRight, kTop};
  const Point exact = ghost(a, ghost(target, pocket));
  const Point pointer = held();
  EXPECT_LT(degreesBetween(cue, exact, pointer), 0.03)
      << "pointer at " << pointer.x << "," << pointer.y;
  EXPECT_GT(std::hypot(pointer.x - cue.x, pointer.y - cue.y), 300) << "not far out on the line";
  // On the table: inside its rails, two ball widths beyond the cushion edges.
  const double rails = 2 * kDiameter;
  EXPECT_TRUE(pointer.x >= 80 - rails && pointer.x <= 880 + rails && pointer.y >= 100 - rails &&
              pointer.y <= 500 + rails)
      << "off the table";
  EXPECT_EQ(status(), u"精确瞄准");
  EXPECT_EQ(shot().aimPoint,
            (ScreenPoint{static_cast<i16>(pointer.x), static_cast<i16>(pointer.y)}));

  // Precise aiming off: the standard aim point again, from the pixels pointed at.
  desktop.clock.advance(2000);  // the dwell runs out
  openCalibration().fire(WindowEvent::Click, "Check3");
  ASSERT_FALSE(program.state().preferences.preciseAiming);
  program.get<CalibrationWindow>()->fire(WindowEvent::Click, "Command3");
  desktop.screenReads.clear();
  shoot({{'2', a}, {'1', target}, {'3', {0, 0}}});
  ShotState pointed;
  pointed.ballA = {static_cast<i16>(nearestPixel(a.x)), static_cast<i16>(nearestPixel(a.y))};
  pointed.targetBall = {static_cast<i16>(nearestPixel(target.x)),
                        static_cast<i16>(nearestPixel(target.y))};
  const auto standard = shotChain(u"213", pointed, table());
  ASSERT_TRUE(standard);
  EXPECT_EQ(shot().aimPoint, *standard);
  EXPECT_EQ(desktop.pointer, (CursorPos{standard->x, standard->y}));
  EXPECT_TRUE(desktop.screenReads.empty()) << "standard aiming read the screen";
}

TEST_F(PreciseShotTest, ADiameterNotFittedIsTakenFromTheShotsBalls) {
  // Calibrated by typing the diameter: the whole pixels of the fields, refined on the balls.
  const Point cue{650.5, 420.25};
  const Point target{300.8, 200.45};
  show({poolBall(0, cue.x, cue.y, kDiameter), poolBall(5, target.x, target.y, kDiameter)});
  calibrate(u"100", u"500", u"80", u"880", u"20");
  EXPECT_FALSE(program.state().preciseTable.diameterFitted);
  shoot({{'1', target}, {'1', {0, 0}}});  // into the top left pocket
  const Point exact = ghost(target, {kLeft, kTop});
  EXPECT_LT(degreesBetween(cue, exact, held()), 0.03);
  EXPECT_EQ(status(), u"精确瞄准");
}

TEST_F(PreciseShotTest, WhatIsNotFoundFallsBackAndTheStatusLineSaysSo) {
  const Point cue{650.5, 420.25};
  const Point target{300.8, 200.45};
  enum class Pointer {
    OnTheLine,      ///< far out on the exact line from the cue ball
    OnTheAimPoint,  ///< on the exact aim point's pixel
    Standard,       ///< where standard aiming puts it, from the pixels pointed at
  };
  struct Case {
    const char* name;
    std::vector<DrawnBall> balls;
    std::vector<DrawnCover> covers;
    std::u16string status;
    Pointer pointer;
  };
  const std::vector<Case> cases = {
      {"every ball found",
       {poolBall(0, cue.x, cue.y, kDiameter), poolBall(5, target.x, target.y, kDiameter)},
       {},
       u"精确瞄准",
       Pointer::OnTheLine},
      {"the target half covered",
       {poolBall(0, cue.x, cue.y, kDiameter), poolBall(5, target.x, target.y, kDiameter)},
       {{PixelRect{nearestPixel(target.x), 150, 40, 100}}},
       u"未找到球,用指针位置",
       Pointer::Standard},
      {"no cue ball",
       {poolBall(5, target.x, target.y, kDiameter)},
       {},
       u"未找到母球,指向瞄准点",
       Pointer::OnTheAimPoint},
      {"two white balls",
       {poolBall(0, cue.x, cue.y, kDiameter), poolBall(0, 700.5, 300.5, kDiameter),
        poolBall(5, target.x, target.y, kDiameter)},
       {},
       u"未找到母球,指向瞄准点",
       Pointer::OnTheAimPoint},
  };
  calibrate(u"100", u"500", u"80", u"880", u"20");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.balls, c.covers);
    shoot({{'1', target}, {'1', {0, 0}}});
    EXPECT_EQ(status(), c.status);
    const Point exact = ghost(target, {kLeft, kTop});
    switch (c.pointer) {
      case Pointer::OnTheLine:
        EXPECT_GT(std::hypot(held().x - cue.x, held().y - cue.y), 300);
        EXPECT_LT(degreesBetween(cue, exact, held()), 0.03);
        break;
      case Pointer::OnTheAimPoint:
        // The chain is still exact, only the pointer is near.
        EXPECT_NEAR(held().x, exact.x, 0.5 + 0.2);
        EXPECT_NEAR(held().y, exact.y, 0.5 + 0.2);
        break;
      case Pointer::Standard: {
        ShotState pointed;
        pointed.targetBall = {static_cast<i16>(nearestPixel(target.x)),
                              static_cast<i16>(nearestPixel(target.y))};
        const auto standard = shotChain(u"11", pointed, table());
        ASSERT_TRUE(standard);
        EXPECT_EQ(desktop.pointer, (CursorPos{standard->x, standard->y}));
        break;
      }
    }
    desktop.clock.advance(2000);  // the dwell runs out; the panel is reset
  }
}

// A ball not found stands where the user pointed, as in standard aiming; the shot is then aimed
// exactly where standard aiming aims it, in every family, even with the other balls found.
TEST_F(PreciseShotTest, AShotWithABallNotFoundIsAimedAsStandardAimingAimsIt) {
  const Point cue{650.5, 420.25};
  const Point a{450.3, 300.6};
  const Point b{380.7, 250.2};
  const Point target{300.8, 200.45};
  const Point none{0, 0};
  enum Ball { Cue, A, B, Target };
  struct Case {
    const char* keys;
    std::vector<Point> pointed;  ///< where the user points at each key
    Ball missing;
  };
  const std::vector<Case> cases = {
      {"11", {target, none}, Target},
      {"1721", {target, none, none, none}, Target},
      {"213", {a, target, none}, A},
      {"217", {a, target, none}, Target},
      {"2215", {a, b, target, none}, B},
      {"23217", {a, none, none, target, none}, Target},
      {"31114", {none, cue, none, target, none}, Cue},
      {"312213", {none, cue, none, a, target, none}, A},
  };
  calibrate(u"100", u"500", u"80", u"880", u"20");
  const std::vector<std::pair<Ball, Point>> everyBall = {
      {Cue, cue}, {A, a}, {B, b}, {Target, target}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::vector<DrawnBall> shown;
    for (const auto& [ball, at] : everyBall) {
      if (ball != c.missing)
        shown.push_back(poolBall(ball == Cue ? 0 : 3 + ball, at.x, at.y, kDiameter));
    }
    show(shown);
    std::vector<std::pair<char, Point>> keys;
    for (std::size_t i = 0; i < c.pointed.size(); ++i) keys.push_back({c.keys[i], c.pointed[i]});
    shoot(keys);
    EXPECT_EQ(status(), u"未找到球,用指针位置");
    const auto pixelOf = [](Point p) {
      return ScreenPoint{static_cast<i16>(nearestPixel(p.x)), static_cast<i16>(nearestPixel(p.y))};
    };
    ShotState pointed;
    pointed.cueBall = pixelOf(cue);
    pointed.ballA = pixelOf(a);
    pointed.ballB = pixelOf(b);
    pointed.targetBall = pixelOf(target);
    const std::u16string keysTyped(c.keys, c.keys + std::char_traits<char>::length(c.keys));
    const auto standard = shotChain(keysTyped, pointed, table());
    ASSERT_TRUE(standard);
    EXPECT_EQ(desktop.pointer, (CursorPos{standard->x, standard->y}));
    desktop.clock.advance(2000);  // the dwell runs out; the panel is reset
  }
}

}  // namespace
}  // namespace caromin
