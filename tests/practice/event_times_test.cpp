// The closed-form event times: rolling to a line, and the first contact of two decelerating
// balls (the quartic), against hand-solved cases and against a brute-force scan.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "practice/physics/event_times.h"

namespace {

using practice::Vec2;
using practice::detail::firstContact;
using practice::detail::timeToRoll;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RollCase {
  double distance;
  double speed;
  double deceleration;
  std::optional<double> expected;
};

TEST(TimeToRollTest, SolvesDistanceUnderConstantDeceleration) {
  const RollCase cases[] = {
      // d = v t − a t² / 2, smaller root.
      {300, 1600, 400, (1600 - std::sqrt(1600.0 * 1600 - 2 * 400 * 300)) / 400},
      {3200, 1600, 400, 4.0},  // exactly where it stops: v / a
      {3200.001, 1600, 400, std::nullopt},
      {0, 1600, 400, 0.0},
      {-5, 1600, 400, 0.0},  // already beyond the line
      {1e-9, 1600, 400, 1e-9 / 1600},
      {250, 1000, 0, 0.25},  // no deceleration: d / v
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << " speed " << c.speed);
    const auto t = timeToRoll(c.distance, c.speed, c.deceleration);
    ASSERT_EQ(t.has_value(), c.expected.has_value());
    if (t) {
      EXPECT_NEAR(*t, *c.expected, 1e-12 * std::max(1.0, *c.expected));
    }
  }
}

TEST(FirstContactTest, HeadOnCasesMatchTheQuadraticTheyReduceTo) {
  constexpr double D = 20;
  constexpr double a = 400;
  // Ball 1 at x = 0 rolling right at v1, ball 2 at x = L; their difference p1 − p2 = (−L, 0).
  struct Case {
    const char* name;
    double L, v1, v2;  // v2 < 0: ball 2 rolls left, towards ball 1; 0: at rest
    double expected;
  };
  const Case cases[] = {
      // Ball 2 at rest: (L − D) = v1 t − a t² / 2.
      {"onto a resting ball", 300, 1600, 0, (1600 - std::sqrt(1600.0 * 1600 - 2 * a * 280)) / a},
      // Both decelerating towards each other: (L − D) = (v1 + |v2|) t − a t².
      {"towards each other", 500, 900, -700,
       (1600 - std::sqrt(1600.0 * 1600 - 4 * a * 480)) / (2 * a)},
      // Same direction: the decelerations cancel, (L − D) = (v1 − v2) t.
      {"catching up", 200, 1500, 1000, 180.0 / 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 p{-c.L, 0};
    const Vec2 v{c.v1 - c.v2, 0};
    // Half the relative acceleration: −a/2 along each ball's own direction.
    const double accel1 = -a / 2;
    const double accel2 = c.v2 == 0 ? 0 : (c.v2 > 0 ? -a / 2 : a / 2);
    const Vec2 half{accel1 - accel2, 0};
    const auto t = firstContact(p, v, half, D, 10);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, c.expected, 1e-12);
  }
}

TEST(FirstContactTest, TouchingBallsMeetAtOnceOnlyWhenApproaching) {
  const Vec2 touching{-20, 0};
  EXPECT_EQ(firstContact(touching, {100, 0}, {-200, 0}, 20, 1), 0.0);
  // Rolling apart until the receding ball stops (0.25 s): no contact.
  EXPECT_FALSE(firstContact(touching, {-100, 0}, {200, 0}, 20, 0.25).has_value());
  // Sliding past along the tangent: the distance only grows.
  EXPECT_FALSE(firstContact(touching, {0, 100}, {0, -200}, 20, 0.25).has_value());
  // Overlapping (bad input) and approaching: in contact now.
  EXPECT_EQ(firstContact({-10, 0}, {100, 0}, {}, 20, 1), 0.0);
}

TEST(FirstContactTest, NoContactWhenMissingStoppingShortOrBeyondTheHorizon) {
  // Passing by 25 px off the line of centres: 25 > D.
  EXPECT_FALSE(firstContact({-300, 25}, {1600, 0}, {-200, 0}, 20, 4).has_value());
  // Stops 100 px short: v² / 2a = 200 < 280.
  EXPECT_FALSE(firstContact({-300, 0}, {400, 0}, {-200, 0}, 20, 1).has_value());
  // The contact would come at 0.18 s; the horizon ends before.
  EXPECT_FALSE(firstContact({-300, 0}, {1600, 0}, {-200, 0}, 20, 0.1).has_value());
  EXPECT_FALSE(firstContact({-300, 0}, {1600, 0}, {-200, 0}, 20, -1).has_value());
}

TEST(FirstContactTest, InputThatIsNotFiniteHasNoContact) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(firstContact({kNaN, 0}, {1600, 0}, {-200, 0}, 20, 4).has_value());
  EXPECT_FALSE(firstContact({-300, 0}, {kNaN, 0}, {-200, 0}, 20, 4).has_value());
  EXPECT_FALSE(firstContact({-300, 0}, {1600, 0}, {-200, kNaN}, 20, 4).has_value());
  EXPECT_FALSE(firstContact({-300, 0}, {1600, 0}, {-200, 0}, kNaN, 4).has_value());
  EXPECT_FALSE(firstContact({-300, 0}, {1600, 0}, {-200, 0}, 20, inf).has_value());
}

/// The quartic's value, evaluated independently of the solver.
double gap(Vec2 p, Vec2 v, Vec2 a, double d, double t) {
  const double x = p.x + v.x * t + a.x * t * t;
  const double y = p.y + v.y * t + a.y * t * t;
  return x * x + y * y - d * d;
}

// Random relative motions, many with two dips in the distance, against a dense scan: the
// solver returns the first crossing, never a later one, and misses none the scan sees.
TEST(FirstContactTest, FindsTheFirstCrossingOfRandomQuarticsThatAScanFinds) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> coordinate(-120, 120);
  std::uniform_real_distribution<double> rate(-1500, 1500);
  std::uniform_real_distribution<double> bend(-400, 400);
  constexpr double D = 20;
  constexpr double horizon = 2;
  constexpr int kSamples = 20000;
  int found = 0;
  for (int shot = 0; shot < 1000; ++shot) {
    Vec2 p{coordinate(random), coordinate(random)};
    if (std::hypot(p.x, p.y) <= D + 1) continue;
    const Vec2 v{rate(random), rate(random)};
    const Vec2 a{bend(random), bend(random)};
    SCOPED_TRACE(testing::Message() << "shot " << shot);

    int firstInside = -1;
    for (int k = 0; k <= kSamples && firstInside < 0; ++k)
      if (gap(p, v, a, D, horizon * k / kSamples) <= 0) firstInside = k;
    const auto t = firstContact(p, v, a, D, horizon);
    if (firstInside < 0) {
      // A contact the scan cannot see lies in a dip thinner than a sample step.
      if (t) {
        EXPECT_NEAR(gap(p, v, a, D, *t), 0, 1e-6);
      }
      continue;
    }
    ++found;
    ASSERT_TRUE(t.has_value());
    const double step = horizon / kSamples;
    EXPECT_LE(*t, firstInside * step);
    EXPECT_GE(*t, (firstInside - 1) * step);
    EXPECT_NEAR(gap(p, v, a, D, *t), 0, 1e-6);  // |d|² ≈ 1e5: relative 1e-11
  }
  EXPECT_GT(found, 50);  // the draw must exercise contacts, not only misses
}

// A relative path (a parabola) that first passes 68.4 px from the centre, missing a 67 px
// contact, and curls back to reach it: the solver must look past the first dip.
TEST(FirstContactTest, LooksPastANearMissToTheLaterContact) {
  // x = 100 (t − 1) − 2, y = 100 (t − 1)² − 70: two local minima of the distance, 68.39 px
  // near t = 0.58 and 65.73 px near t = 1.47.
  const Vec2 p{-102, 30};
  const Vec2 v{100, -200};
  const Vec2 a{0, 100};
  constexpr double D = 67;
  for (int k = 0; k <= 1000; ++k) ASSERT_GT(gap(p, v, a, D, k / 1000.0), 0) << k;
  const auto t = firstContact(p, v, a, D, 3);
  ASSERT_TRUE(t.has_value());
  EXPECT_GT(*t, 1.0);
  EXPECT_LT(*t, 1.47);
  EXPECT_NEAR(gap(p, v, a, D, *t), 0, 1e-9);
  for (int k = 0; k < 1000; ++k) ASSERT_GT(gap(p, v, a, D, *t * k / 1000), 0) << k;
}

}  // namespace
