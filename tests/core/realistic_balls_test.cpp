// The realistic-look kit draws each ball where it says: the finder's tests measure their errors
// against these centres and diameters, so the kit's own placement must be far finer.
#include "platform/fake/realistic_balls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace caromin {
namespace {

constexpr double kPi = 3.14159265358979323846;

double toLinear(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

TEST(RealisticBallsTest, AFlatBallCoversItsAreaAroundItsCentreWhateverTheFinish) {
  // A flat cue ball on plain cloth: each pixel's share of ball, from its colour between the two,
  // gives the ball's area and centroid, which every finish must keep.
  struct Case {
    const char* name;
    RimLook rim;
    double blur;
    double rescale;
    double stretch;
  };
  const std::vector<Case> cases = {
      {"anti-aliased in sRGB", RimLook::antialiasedSrgb, 0, 1, 1},
      {"anti-aliased in linear light", RimLook::antialiasedLinear, 0, 1, 1},
      {"stair-stepped", RimLook::stairStepped, 0, 1, 1},
      {"blurred", RimLook::antialiasedSrgb, 0.8, 1, 1},
      {"rescaled by 1.37", RimLook::antialiasedSrgb, 0, 1.37, 1},
      {"rescaled by 0.8", RimLook::antialiasedSrgb, 0, 0.8, 1},
      {"stretched", RimLook::antialiasedSrgb, 0, 1, 1.06},
  };
  const Rgb cloth = 0x1D7F47;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const double d : {12.0, 22.4, 37.0}) {
      TableLook look;
      look.cloth = cloth;
      look.shaded = false;
      look.rim = c.rim;
      look.blurSigma = c.blur;
      look.rescale = c.rescale;
      RealisticBall ball = realisticBall(0, 60.37, 55.81, d, 5);
      ball.stretch = c.stretch;
      ball.stretchAngle = 0.6;
      const ScreenImage image = drawRealisticTable({0, 0, 120, 110}, look, {ball});
      // White against green: the red channel alone tells the mix.
      const bool linear = c.rim == RimLook::antialiasedLinear;
      const auto level = [&](int v) { return linear ? toLinear(v / 255.0) : v / 255.0; };
      const double clothLevel = level(redOf(cloth));
      const double ballLevel = level(redOf(image.at(60, 56)));
      double area = 0;
      double sx = 0;
      double sy = 0;
      for (int y = 0; y < 110; ++y) {
        for (int x = 0; x < 120; ++x) {
          const double share =
              (level(redOf(image.at(x, y))) - clothLevel) / (ballLevel - clothLevel);
          area += share;
          sx += share * x;
          sy += share * y;
        }
      }
      const double expected = kPi * d * d / 4 * c.stretch;
      // A stair-stepped rim gains and loses whole pixels along it.
      const double areaTolerance = c.rim == RimLook::stairStepped ? 0.03 : 0.01;
      EXPECT_NEAR(area / expected, 1, areaTolerance) << "diameter " << d;
      // Whole pixels, and a rescaled frame's samples, place the centroid less finely.
      const double centreTolerance = c.rim == RimLook::stairStepped ? 0.15
                                     : c.rescale != 1               ? 0.04
                                                                    : 0.02;
      EXPECT_NEAR(sx / area, 60.37, centreTolerance) << "diameter " << d;
      EXPECT_NEAR(sy / area, 55.81, centreTolerance) << "diameter " << d;
    }
  }
}

TEST(RealisticBallsTest, AStairSteppedRimHasNoMixedPixels) {
  TableLook look;
  look.shaded = false;
  look.rim = RimLook::stairStepped;
  const Rgb cloth = look.cloth;
  const ScreenImage image =
      drawRealisticTable({0, 0, 60, 60}, look, {realisticBall(0, 30.3, 29.6, 21.7, 1)});
  const Rgb white = image.at(30, 30);
  int ball = 0;
  for (const Rgb c : image.pixels) {
    if (c == cloth) continue;
    EXPECT_EQ(c, white) << "a mixed pixel";
    ++ball;
  }
  EXPECT_NEAR(ball, kPi * 21.7 * 21.7 / 4, 12);
}

}  // namespace
}  // namespace caromin
