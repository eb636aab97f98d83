// The sub-pixel ball finder on balls drawn as a game draws them (platform/fake/drawn_balls.h):
// the centre to a tenth of a pixel for every look, cloth, size and fractional position, with a
// touching neighbour and at the image's edge; no answer for a ball that is not whole or not
// there; the cue ball among the others. Also the drawing itself, which those cases rely on.
#include "shot/ball_finder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/drawn_balls.h"

namespace caromin {
namespace {

using namespace pool_colours;

constexpr std::array<Rgb, 4> cloths = {greenCloth, blueCloth, burgundyCloth, greyCloth};
constexpr double centreTolerance = 0.1;
constexpr double diameterTolerance = 0.15;

/// Seeded uniform numbers, the same on every platform (the standard distributions are not).
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  double uniform(double low, double high) {
    return low + (high - low) * static_cast<double>(engine_() >> 8) / 16777216.0;
  }
  int below(int n) { return static_cast<int>(uniform(0, n)); }

 private:
  std::mt19937 engine_;
};

std::string hex(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}

std::string describe(const DrawnBall& ball, Rgb cloth) {
  char text[160];
  std::snprintf(text, sizeof text,
                "ball colour %06X style %d numbered %d at (%.3f, %.3f) D %.3f on %06X", ball.colour,
                static_cast<int>(ball.style), ball.numbered ? 1 : 0, ball.x, ball.y, ball.diameter,
                cloth);
  return text;
}

void expectFound(const std::optional<FoundBall>& found, const DrawnBall& ball, Rgb cloth) {
  SCOPED_TRACE(describe(ball, cloth));
  ASSERT_TRUE(found.has_value());
  EXPECT_LT(std::hypot(found->centre.x - ball.x, found->centre.y - ball.y), centreTolerance);
  EXPECT_NEAR(found->diameter, ball.diameter, diameterTolerance);
}

// ---------------------------------------------------------------------------------------------
// The drawing

TEST(DrawnBalls, AnEdgePixelMixesBallAndClothByTheAreaCovered) {
  // A large unnumbered ball whose right edge runs through the middle of pixel 40 of row 20,
  // and whose top edge through the top quarter of pixel (20, 0).
  DrawnBall ball{20, 20.25, 40, BallStyle::plain, 0xC0C0C0, false};
  const ScreenImage image = drawBalls({0, 0, 60, 60}, 0x000000, {ball});
  // Near the rim the shading is 0.92 of the colour (0xB1), at most 0.93 inside an edge pixel.
  EXPECT_NEAR(redOf(image.at(40, 20)), 0.5 * 0xC0 * 0.925, 2.0);
  EXPECT_NEAR(redOf(image.at(20, 0)), 0.25 * 0xC0 * 0.925, 2.0);
  EXPECT_EQ(image.at(41, 20), 0x000000u);
  EXPECT_NEAR(redOf(image.at(20, 20)), 0xC0 * 1.04, 1.0);  // the middle: 1.04 of the colour
}

TEST(DrawnBalls, StripedBallsHaveTheirBandAcrossTheMiddleAndANumber) {
  const DrawnBall ball = poolBall(10, 30, 30, 30);
  ASSERT_EQ(ball.style, BallStyle::striped);
  const ScreenImage image = drawBalls({0, 0, 60, 60}, greenCloth, {ball});
  // Band rows: |dy| < 0.28 D = 8.4; the number disc has a radius of 4.2.
  EXPECT_NEAR(blueOf(image.at(30 + 8, 30 + 6)), 0xC0 * 0.987, 2.0);  // band, 10 px out
  EXPECT_GT(redOf(image.at(30, 30 + 11)), 200);                      // white cap
  EXPECT_LT(redOf(image.at(30, 30)), 0x40);                          // the number's ink
  EXPECT_GT(redOf(image.at(30 + 3, 30)), 200);                       // its white disc
  EXPECT_EQ(image.at(30, 30 + 16), greenCloth);
}

TEST(DrawnBalls, CoversAreDrawnOverBallsAndTheImageIsItsArea) {
  const ScreenImage image = drawBalls({100, 50, 40, 30}, greyCloth, {poolBall(0, 110, 60, 16)},
                                      {{{110, 40, 50, 30}, 0x102030}});
  ASSERT_EQ(image.pixels.size(), 40u * 30u);
  EXPECT_EQ(image.at(110, 60), 0x102030u);  // under the cover
  EXPECT_EQ(image.at(139, 79), greyCloth);
  EXPECT_GT(redOf(image.at(104, 60)), 200);  // the ball's left half, uncovered
}

// ---------------------------------------------------------------------------------------------
// findBall: accuracy

/// How the ball is drawn: a pool number's look, or a plain ball without its number.
struct Look {
  const char* name;
  int firstNumber;
  int lastNumber;
  bool numbered;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.name;
}

class BallFinderAccuracy : public testing::TestWithParam<Look> {
 protected:
  DrawnBall ballOfLook(Dice& dice, double x, double y, double diameter) const {
    const Look& look = GetParam();
    DrawnBall ball = poolBall(look.firstNumber + dice.below(look.lastNumber - look.firstNumber + 1),
                              x, y, diameter);
    if (!look.numbered) ball.numbered = false;
    return ball;
  }
};

// Where the ball lies relative to its surroundings.
enum class Setting { alone, touchingNeighbour, atImageEdge };

TEST_P(BallFinderAccuracy, CentreWithinATenthOfAPixel) {
  Dice dice(20240611);
  for (const Setting setting : {Setting::alone, Setting::touchingNeighbour, Setting::atImageEdge}) {
    for (int k = 0; k < 48; ++k) {
      const Rgb cloth = cloths[static_cast<std::size_t>(k % 4)];
      const double diameter = dice.uniform(12, 30);
      const int side = static_cast<int>(std::ceil(5 * diameter));
      const PixelRect area{300 + dice.below(400), 200 + dice.below(300), side, side};
      double x = area.x + side / 2.0 + dice.uniform(-2, 2);
      double y = area.y + side / 2.0 + dice.uniform(-2, 2);
      std::vector<DrawnBall> balls;
      const int around = k / 4 % 4;  // which side: right, below, left, above
      if (setting == Setting::touchingNeighbour) {
        const double angle = around * std::acos(0.0) + dice.uniform(-0.5, 0.5);
        balls.push_back(poolBall(1 + dice.below(15), x + diameter * std::cos(angle),
                                 y + diameter * std::sin(angle), diameter));
      }
      if (setting == Setting::atImageEdge) {
        // Whole, within 0.3 px of the edge: pixel x covers x-0.5..x+0.5.
        const double inset = diameter / 2 - 0.5 + dice.uniform(0, 0.3);
        if (around == 0) x = area.x + area.width - 1 - inset;
        if (around == 1) y = area.y + area.height - 1 - inset;
        if (around == 2) x = area.x + inset;
        if (around == 3) y = area.y + inset;
      }
      const DrawnBall ball = ballOfLook(dice, x, y, diameter);
      balls.push_back(ball);
      const ScreenImage image = drawBalls(area, cloth, balls);
      // The user points somewhere on the ball; the calibration's diameter is off a little.
      const PrecisePoint pointer{x + dice.uniform(-0.3, 0.3) * diameter,
                                 y + dice.uniform(-0.3, 0.3) * diameter};
      const double hint = diameter + dice.uniform(-0.7, 0.7);
      SCOPED_TRACE("setting " + std::to_string(static_cast<int>(setting)) + " case " +
                   std::to_string(k));
      expectFound(findBall(image, pointer, hint), ball, cloth);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, BallFinderAccuracy,
                         testing::Values(Look{"cue", 0, 0, false}, Look{"plain", 1, 7, true},
                                         Look{"black", 8, 8, true}, Look{"striped", 9, 15, true},
                                         Look{"plainWithoutNumber", 1, 7, false}),
                         [](const testing::TestParamInfo<Look>& param) {
                           return std::string(param.param.name);
                         });

TEST(BallFinder, LiteralCases) {
  struct Case {
    const char* what;
    DrawnBall ball;
    Rgb cloth;
    PrecisePoint pointer;
  };
  const Case cases[] = {
      {"small yellow, pointer on the cloth beside it",
       poolBall(1, 40.5, 40.25, 12),
       greenCloth,
       {49, 40}},
      {"large maroon on burgundy, close to the cloth",
       poolBall(7, 40.37, 39.81, 30),
       burgundyCloth,
       {40, 40}},
      {"blue on blue", poolBall(2, 40.13, 40.66, 20.4), blueCloth, {38, 42}},
      {"black on grey", poolBall(8, 41.9, 38.05, 17.3), greyCloth, {41, 38}},
      {"striped maroon on burgundy", poolBall(15, 39.5, 40.5, 24), burgundyCloth, {40, 40}},
      {"cue ball on grey", poolBall(0, 40.01, 40.99, 13.7), greyCloth, {40, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenImage image = drawBalls({0, 0, 80, 80}, c.cloth, {c.ball});
    expectFound(findBall(image, c.pointer, c.ball.diameter), c.ball, c.cloth);
  }
}

TEST(BallFinder, ThePointedBallOfTwoTouching) {
  // Two touching balls of the same look: the one under the pointer, or nearest to it.
  const DrawnBall left = poolBall(3, 40.3, 50.6, 20);
  const DrawnBall right = poolBall(3, 60.3, 50.6, 20);
  const ScreenImage image = drawBalls({0, 0, 100, 100}, greenCloth, {left, right});
  expectFound(findBall(image, {45, 50}, 20), left, greenCloth);
  expectFound(findBall(image, {55, 50}, 20), right, greenCloth);
  expectFound(findBall(image, {75, 52}, 20), right, greenCloth);
}

// ---------------------------------------------------------------------------------------------
// findBall: no answer without confidence

TEST(BallFinder, NoBallWhenNotWholeOrNotThere) {
  const double d = 20;
  const PixelRect area{500, 300, 100, 100};  // pixels 500..599, covering 499.5..599.5
  struct Case {
    const char* what;
    std::vector<DrawnBall> balls;
    std::vector<DrawnCover> covers;
    PrecisePoint pointer;
    double hint;
  };
  const Case cases[] = {
      {"cut by the left edge by a third",
       {poolBall(3, 499.5 + 0.2 * d, 350, d)},
       {},
       {505, 350},
       d},
      {"cut by the right edge by a pixel",
       {poolBall(1, 599.5 - 0.5 * d + 1, 350.3, d)},
       {},
       {590, 350},
       d},
      {"cut by the top edge by 0.6 px",
       {poolBall(0, 550.2, 299.5 + 0.5 * d - 0.6, d)},
       {},
       {550, 305},
       d},
      {"cut by the bottom edge by half", {poolBall(12, 550, 399.5, d)}, {}, {550, 397}, d},
      {"left half covered",
       {poolBall(2, 550.3, 350.6, d)},
       {{{530, 330, 20, 40}, 0x202020}},
       {555, 350},
       d},
      {"top half covered by a light window",
       {poolBall(0, 550.3, 350.6, d)},
       {{{520, 320, 60, 31}, 0xF0F0F0}},
       {550, 355},
       d},
      {"nothing on the cloth", {}, {}, {550, 350}, d},
      {"the only ball far from the pointer", {poolBall(5, 520, 320, d)}, {}, {575, 375}, d},
      {"a ball half the expected size", {poolBall(4, 550, 350, d)}, {}, {550, 350}, 2 * d},
      {"a ball twice the expected size", {poolBall(4, 550, 350, 2 * d)}, {}, {550, 350}, d},
      {"a bar, not a ball", {}, {{{520, 345, 60, 8}, 0xE0E0E0}}, {550, 349}, d},
  };
  for (const Case& c : cases) {
    for (const Rgb cloth : cloths) {
      SCOPED_TRACE(std::string(c.what) + " on " + hex(cloth));
      const ScreenImage image = drawBalls(area, cloth, c.balls, c.covers);
      const std::optional<FoundBall> found = findBall(image, c.pointer, c.hint);
      EXPECT_FALSE(found.has_value()) << "found at (" << found->centre.x << ", " << found->centre.y
                                      << ") D " << found->diameter;
    }
  }
}

TEST(BallFinder, BadInputGivesNoBall) {
  const ScreenImage image = drawBalls({0, 0, 60, 60}, greenCloth, {poolBall(1, 30, 30, 20)});
  ASSERT_TRUE(findBall(image, {30, 30}, 20).has_value());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(findBall(image, {nan, 30}, 20).has_value());
  EXPECT_FALSE(findBall(image, {30, inf}, 20).has_value());
  EXPECT_FALSE(findBall(image, {30, 30}, nan).has_value());
  EXPECT_FALSE(findBall(image, {30, 30}, 0).has_value());
  EXPECT_FALSE(findBall(image, {30, 30}, -20).has_value());
  EXPECT_FALSE(findBall(image, {1e300, -1e300}, 20).has_value());
  ScreenImage truncated = image;
  truncated.pixels.pop_back();
  EXPECT_FALSE(findBall(truncated, {30, 30}, 20).has_value());
  EXPECT_FALSE(findBall(ScreenImage{}, {30, 30}, 20).has_value());
  EXPECT_FALSE(findBall(ScreenImage{{0, 0, 1, 1}, {greenCloth}}, {0, 0}, 20).has_value());
  EXPECT_FALSE(findCueBall(truncated, 20).has_value());
  EXPECT_FALSE(findCueBall(image, nan).has_value());
}

// ---------------------------------------------------------------------------------------------
// findCueBall

/// A table of 900 x 500 pixels with the balls numbered in `numbers` scattered over it apart from
/// each other, the cue ball (number 0) among them where listed.
std::vector<DrawnBall> scatteredBalls(Dice& dice, const std::vector<int>& numbers, double d,
                                      PixelRect table) {
  std::vector<DrawnBall> balls;
  for (const int number : numbers) {
    for (;;) {
      const double x = dice.uniform(table.x + d, table.x + table.width - d);
      const double y = dice.uniform(table.y + d, table.y + table.height - d);
      bool apart = true;
      for (const DrawnBall& b : balls) apart = apart && std::hypot(b.x - x, b.y - y) > 1.5 * d;
      if (!apart) continue;
      balls.push_back(poolBall(number, x, y, d));
      break;
    }
  }
  return balls;
}

TEST(BallFinderCueBall, TheWhiteBallAmongColouredAndStripedOnes) {
  Dice dice(77);
  const PixelRect table{120, 160, 900, 500};
  for (int k = 0; k < 16; ++k) {
    const Rgb cloth = cloths[static_cast<std::size_t>(k % 4)];
    const double d = dice.uniform(14, 28);
    std::vector<DrawnBall> balls = scatteredBalls(dice, {9, 3, 0, 13, 8, 10, 15, 2}, d, table);
    if (k % 2 == 1) {
      // A striped ball touching the cue ball.
      const DrawnBall& cue = balls[2];
      const double angle = dice.uniform(0, 6.28);
      balls.push_back(poolBall(11, cue.x + d * std::cos(angle), cue.y + d * std::sin(angle), d));
    }
    const ScreenImage image = drawBalls(table, cloth, balls);
    SCOPED_TRACE("case " + std::to_string(k));
    expectFound(findCueBall(image, d + dice.uniform(-0.7, 0.7)), balls[2], cloth);
  }
}

TEST(BallFinderCueBall, NoneWithoutAWhiteBallOrWithTwo) {
  Dice dice(78);
  const PixelRect table{0, 0, 900, 500};
  for (const Rgb cloth : cloths) {
    const double d = dice.uniform(14, 28);
    SCOPED_TRACE(hex(cloth) + " D " + std::to_string(d));
    const std::vector<DrawnBall> noCue =
        scatteredBalls(dice, {9, 1, 10, 11, 8, 12, 15, 6}, d, table);
    EXPECT_FALSE(findCueBall(drawBalls(table, cloth, noCue), d).has_value());
    const std::vector<DrawnBall> twoWhite = scatteredBalls(dice, {0, 3, 9, 0, 14}, d, table);
    EXPECT_FALSE(findCueBall(drawBalls(table, cloth, twoWhite), d).has_value());
    // The only white ball half under a window: not known to be whole.
    const std::vector<DrawnBall> covered = scatteredBalls(dice, {0, 3, 9}, d, table);
    const PixelRect half{static_cast<int>(covered[0].x), 0, 900, 500};
    EXPECT_FALSE(findCueBall(drawBalls(table, cloth, covered, {{half, 0x303030}}), d).has_value());
    EXPECT_FALSE(findCueBall(drawBalls(table, cloth, {}), d).has_value());
  }
}

// A screen that is no table (a light window over the game, noise, a pattern) once made the cue
// ball's search look at every white pixel against every blob already seen, for tens of seconds
// at 1920 x 1080. Now it gives up early and says there is none; a ball elsewhere is never
// taken from such a screen.
TEST(BallFinderCueBall, NoneOnScreensThatAreNoTable) {
  const PixelRect screen{0, 0, 1920, 1080};
  const auto painted = [&](auto colourAt) {
    ScreenImage image = drawBalls(screen, 0, {});
    std::size_t i = 0;
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x) image.pixels[i++] = colourAt(x, y);
    return image;
  };
  std::mt19937 random(5);
  struct Case {
    const char* what;
    ScreenImage image;
  };
  const Case cases[] = {
      {"white", drawBalls(screen, 0xFFFFFF, {})},
      {"light grey", drawBalls(screen, 0xC8C8C8, {})},
      {"a light window over most of the cloth, the cue ball beside it",
       drawBalls(screen, greenCloth, {poolBall(0, 100.3, 100.6, 12), poolBall(9, 60, 160, 12)},
                 {{{300, 200, 1500, 800}, 0xF0F0F0}})},
      {"colour noise", painted([&](int, int) { return static_cast<Rgb>(random() & 0xFFFFFF); })},
      {"white noise, one pixel in five white",
       painted([&](int, int) { return random() % 5 == 0 ? 0xFFFFFFu : 0x000000u; })},
      {"checkerboard of one pixel",
       painted([](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : greenCloth; })},
      {"checkerboard of half a ball",
       painted([](int x, int y) { return (x / 6 + y / 6) % 2 ? 0xFFFFFFu : greenCloth; })},
  };
  for (const Case& c : cases) {
    for (const double d : {4.0, 12.0, 60.0}) {
      SCOPED_TRACE(std::string(c.what) + ", D " + std::to_string(d));
      const std::optional<FoundBall> found = findCueBall(c.image, d);
      EXPECT_FALSE(found.has_value()) << "found at (" << found->centre.x << ", " << found->centre.y
                                      << ") D " << found->diameter;
    }
  }
  // Hundreds of white balls: none of them is known to be the cue ball.
  std::vector<DrawnBall> whites;
  for (int k = 0; k < 300; ++k)
    whites.push_back(poolBall(0, 20.5 + 40 * (k % 40), 20.5 + 40 * (k / 40), 16));
  EXPECT_FALSE(findCueBall(drawBalls(screen, greenCloth, whites), 16).has_value());
}

// The ball named under the pointer on such a screen: none, whatever the diameter.
TEST(BallFinder, NoneOnScreensThatAreNoTable) {
  const PixelRect square{0, 0, 1001, 1001};
  std::mt19937 random(6);
  ScreenImage noise = drawBalls(square, 0, {});
  for (Rgb& pixel : noise.pixels) pixel = static_cast<Rgb>(random() & 0xFFFFFF);
  for (const ScreenImage& image : {drawBalls(square, 0xFFFFFF, {}), noise}) {
    for (const double d : {4.0, 12.0, 60.0, 400.0}) {
      SCOPED_TRACE("D " + std::to_string(d));
      EXPECT_FALSE(findBall(image, {500, 500}, d).has_value());
    }
  }
}

}  // namespace
}  // namespace caromin
