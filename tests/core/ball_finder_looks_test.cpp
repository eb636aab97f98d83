// The ball finder on tables drawn the way games draw them (the realistic-look kit): each look
// at diameters from 12 to 40 px, every ball named with the pointer somewhere on it. Each look
// must find nearly every ball, close to its true centre and size, and never a wrong one; the
// cue ball must be found on the whole table, and nothing where there is only cloth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/realistic_balls.h"
#include "shot/ball_finder.h"

namespace caromin {
namespace {

struct Look {
  const char* name;
  TableLook table;
  double stretch = 1;     ///< the most a ball is stretched
  bool greyCue = false;   ///< the cue ball light grey with spots
  double foundShare = 0;  ///< of the balls named, at least
  double p95 = 0;         ///< centre error, px
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.name;
}

Look look(const char* name, double foundShare, double p95, void (*set)(TableLook&),
          double stretch = 1, bool greyCue = false) {
  Look l{name, {}, stretch, greyCue, foundShare, p95};
  set(l.table);
  return l;
}

/// Random but repeatable.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  double uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
  }
  std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

/// A table of `d` px balls in `area`: the cue ball first, then `count` - 1 others, none nearer
/// to another than half a ball's gap.
std::vector<RealisticBall> layoutOf(Dice& dice, const Look& l, PixelRect area, double d,
                                    int count) {
  std::vector<RealisticBall> balls;
  for (int tries = 0; tries < 2000 && static_cast<int>(balls.size()) < count; ++tries) {
    const double x = dice.uniform(area.x + 1.2 * d, area.x + area.width - 1.2 * d);
    const double y = dice.uniform(area.y + 1.2 * d, area.y + area.height - 1.2 * d);
    const auto crowded = [&](const RealisticBall& b) {
      return std::hypot(b.x - x, b.y - y) < 1.5 * d;
    };
    if (std::any_of(balls.begin(), balls.end(), crowded)) continue;
    const int number = balls.empty() ? 0 : 1 + static_cast<int>(dice.next() % 15);
    RealisticBall ball = realisticBall(number, x, y, d, dice.next());
    ball.stretch = 1 + (l.stretch - 1) * dice.uniform(0, 1);
    ball.stretchAngle = dice.uniform(0, 6.3);
    ball.greyCue = l.greyCue;
    balls.push_back(ball);
  }
  return balls;
}

class BallFinderLooks : public testing::TestWithParam<Look> {};

TEST_P(BallFinderLooks, FindsNearlyEveryBallNeverAWrongOneAndTheCueBall) {
  const Look& l = GetParam();
  Dice dice(977);
  const std::vector<Rgb> cloths = {0x1D7F47, 0x1F5C9E, 0x9E2630};
  int named = 0;
  int found = 0;
  int cueBalls = 0;
  int cueFound = 0;
  std::vector<double> centreErrors;
  for (const double d : {12.0, 17.0, 24.0, 40.0}) {
    for (int layout = 0; layout < 2; ++layout) {
      TableLook table = l.table;
      table.cloth = cloths[static_cast<std::size_t>(named % 3)];
      table.seed = dice.next();
      table.cueAngle = dice.uniform(0, 6.3);
      const PixelRect area{100, 50, static_cast<int>(9 * d), static_cast<int>(6 * d)};
      const std::vector<RealisticBall> balls = layoutOf(dice, l, area, d, 5);
      const ScreenImage image = drawRealisticTable(area, table, balls);
      // The calibration's diameter is off a little.
      const double hint = d + dice.uniform(-0.5, 0.5);
      for (const RealisticBall& ball : balls) {
        SCOPED_TRACE("ball " + std::to_string(ball.number) + " diameter " + std::to_string(d));
        // Pointed at somewhere on the ball, whichever pixel.
        const double angle = dice.uniform(0, 6.3);
        const double off = dice.uniform(0, 0.4 * d);
        const PrecisePoint pointer{std::round(ball.x + off * std::cos(angle)),
                                   std::round(ball.y + off * std::sin(angle))};
        ++named;
        const auto ball_ = findBall(image, pointer, hint);
        if (!ball_) continue;
        const double error = std::hypot(ball_->centre.x - ball.x, ball_->centre.y - ball.y);
        EXPECT_LT(error, 1.5) << "another ball found, or a circle that is no ball";
        // The circle through a stretched ball's rim lies between its axes.
        const double across = ball.diameter * (1 + ball.stretch) / 2;
        EXPECT_NEAR(ball_->diameter, across, 1.5 + ball.diameter * (ball.stretch - 1) / 2);
        ++found;
        centreErrors.push_back(error);
      }
      ++cueBalls;
      if (const auto cue = findCueBall(image, hint)) {
        EXPECT_LT(std::hypot(cue->centre.x - balls[0].x, cue->centre.y - balls[0].y), 1.0)
            << "another ball taken for the cue ball, diameter " << d;
        ++cueFound;
      }
      // Where there is only cloth, nothing: a pointer on the cloth more than a ball from any.
      const PrecisePoint empty{area.x + 2.0, area.y + 2.0};
      const auto clear = [&](const RealisticBall& b) {
        return std::hypot(b.x - empty.x, b.y - empty.y) > 2.5 * d;
      };
      if (std::all_of(balls.begin(), balls.end(), clear)) {
        EXPECT_FALSE(findBall(image, empty, hint).has_value()) << "a ball on bare cloth";
      }
    }
  }
  EXPECT_GE(found, l.foundShare * named) << found << " of " << named << " found";
  EXPECT_GE(cueFound, cueBalls - 2) << cueFound << " of " << cueBalls << " cue balls found";
  ASSERT_FALSE(centreErrors.empty());
  std::sort(centreErrors.begin(), centreErrors.end());
  EXPECT_LE(centreErrors[centreErrors.size() * 95 / 100], l.p95);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, BallFinderLooks,
    testing::Values(look("shaded", 0.9, 0.5, [](TableLook&) {}),
                    look("dropShadow", 0.85, 0.4,
                         [](TableLook& table) { table.dropShadow = true; }),
                    look("shadowRingStairStepped", 0.85, 0.7,
                         [](TableLook& table) {
                           table.shadowRing = true;
                           table.rim = RimLook::stairStepped;
                         }),
                    look("texturedClothVignette", 0.85, 0.45,
                         [](TableLook& table) {
                           table.clothGrain = 8;
                           table.vignette = 0.4;
                         }),
                    look("blurred", 0.8, 0.5, [](TableLook& table) { table.blurSigma = 0.8; }),
                    look("rescaledUp", 0.85, 0.55, [](TableLook& table) { table.rescale = 1.37; }),
                    look("rescaledDown", 0.85, 0.6,
                         [](TableLook& table) {
                           table.rescale = 0.8;
                           table.shadowRing = true;
                         }),
                    look("linearLight", 0.9, 0.4,
                         [](TableLook& table) { table.rim = RimLook::antialiasedLinear; }),
                    look(
                        "stretchedGreyCue", 0.85, 1.2,
                        [](TableLook& table) {
                          table.shadowRing = true;
                          table.rim = RimLook::stairStepped;
                        },
                        1.06, true),
                    look(
                        "cueStickOverTheCueBall", 0.85, 0.4,
                        [](TableLook& table) {
                          table.cueStick = true;
                          table.dropShadow = true;
                        },
                        1, true)),
    [](const testing::TestParamInfo<Look>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace caromin
