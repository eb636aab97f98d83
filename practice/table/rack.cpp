/*
 * Places balls on the table in screen pixels. placeLayout() turns layout entries, measured from
 * the cushion edges, into screen positions and refuses balls outside the cushions or overlapping.
 * randomRack() draws positions from a std::mt19937 seeded by the caller, so the same seed and
 * frame give the same rack. freeSpotNear() searches outward from a wanted point for the nearest
 * whole-pixel spot clear of the balls on the table. restingBall() builds every ball that these
 * functions return.
 */
#include "practice/table/rack.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace practice::table {

namespace {

double distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

/// Room a random or respotted ball keeps from others and from the cushions, in pixels, so
/// that nothing starts touching.
constexpr double kGap = 2;

bool clearOf(const std::vector<Ball>& balls, Vec2 at, double apart) {
  // Only balls on the table can block a spot, and a distance of exactly `apart` counts as clear.
  return std::none_of(balls.begin(), balls.end(),
                      [&](const Ball& b) { return b.onTable && distance(b.position, at) < apart; });
}

/// A whole number from lo to hi; the modulo keeps racks the same on every standard library,
/// which std::uniform_int_distribution does not promise.
int between(std::mt19937& random, int lo, int hi) {
  if (hi <= lo) return lo;
  // For between(random, 3, 5) the remainder is 0 to 2, giving 3 to 5. When hi is not above lo, lo
  // is returned without drawing a number.
  return lo + static_cast<int>(random() % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace

// Fields other than the number and the position keep their default values.
Ball restingBall(int number, Vec2 at) {
  Ball ball;
  ball.number = number;
  ball.position = at;
  return ball;
}

std::optional<std::vector<Ball>> placeLayout(const std::vector<LayoutEntry>& entries,
                                             const TableFrame& frame, std::string& error) {
  const double d = frame.geometry.ballDiameter;
  const double r = d / 2;
  const double wide = frame.right() - frame.left();
  const double high = frame.bottom() - frame.top();
  std::vector<LayoutEntry> ordered = entries;
  // Sorting by number makes the balls come out in number order, whatever the order of the file's
  // lines.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const LayoutEntry& a, const LayoutEntry& b) { return a.number < b.number; });
  std::vector<Ball> balls;
  for (const LayoutEntry& e : ordered) {
    const std::string where =
        "line " + std::to_string(e.line) + ": ball " + std::to_string(e.number) + " ";
    // The centre must be at least a radius inside the cushions: with d = 20 on a table 600 px
    // wide, x may range from 10 to 590.
    if (e.x < r || e.x > wide - r || e.y < r || e.y > high - r) {
      error = where + "lies outside the cushions: with balls of " +
              std::to_string(frame.diameter()) + " px its x must be from " + std::to_string(r) +
              " to " + std::to_string(wide - r) + " and its y from " + std::to_string(r) + " to " +
              std::to_string(high - r);
      return std::nullopt;
    }
    const Vec2 at{frame.geometry.edgeLeft + e.x, frame.geometry.edgeTop + e.y};
    for (const Ball& other : balls) {
      // Touching is allowed; only a real overlap (beyond rounding) is not.
      if (distance(other.position, at) < d - 1e-9) {
        error = where + "lies on ball " + std::to_string(other.number) +
                ": their centres must be at least " + std::to_string(frame.diameter()) +
                " px apart";
        return std::nullopt;
      }
    }
    balls.push_back(restingBall(e.number, at));
  }
  return balls;
}

std::vector<Ball> randomRack(const TableFrame& frame, std::uint32_t seed) {
  std::mt19937 random(seed);
  const int d = frame.diameter();
  // The margin keeps a ball and a gap off the cushions: d = 20 gives ceil(10 + 2) = 12.
  const int margin = static_cast<int>(std::ceil(d / 2.0 + kGap));
  const int wide = frame.right() - frame.left();
  const int high = frame.bottom() - frame.top();
  const auto pockets = pocketsOf(frame.geometry);
  std::vector<Ball> balls;
  for (int number = 0; number <= kRandomObjectBalls; ++number) {
    // The cue ball starts in the left quarter, as after a break in the kitchen.
    const int right = number == 0 ? wide / 4 : wide - margin;
    // A ball that finds no spot in 10000 attempts is left out, so a small table can get fewer
    // balls.
    for (int attempt = 0; attempt < 10000; ++attempt) {
      const Vec2 at{static_cast<double>(frame.left() + between(random, margin, right)),
                    static_cast<double>(frame.top() + between(random, margin, high - margin))};
      // Centres within two diameters of any pocket point are refused.
      const bool nearPocket = std::any_of(pockets.begin(), pockets.end(), [&](const Pocket& p) {
        return distance(p.point, at) < 2.0 * d;
      });
      // Centres must be 1.5 diameters apart, which is 30 px for d = 20, leaving half a diameter
      // between the balls.
      if (!nearPocket && clearOf(balls, at, d + d / 2.0)) {
        balls.push_back(restingBall(number, at));
        break;
      }
    }
  }
  return balls;
}

std::optional<Vec2> freeSpotNear(const std::vector<Ball>& balls, const TableFrame& frame,
                                 Vec2 wanted) {
  const double r = frame.geometry.ballDiameter / 2;
  const double lowX = frame.geometry.edgeLeft + r + kGap;
  const double highX = frame.geometry.edgeRight - r - kGap;
  const double lowY = frame.geometry.edgeTop + r + kGap;
  const double highY = frame.geometry.edgeBottom - r - kGap;
  // The start is moved inside the allowed range and rounded, so every candidate lies on a whole
  // pixel.
  const Vec2 start{std::round(std::clamp(wanted.x, lowX, highX)),
                   std::round(std::clamp(wanted.y, lowY, highY))};
  const double apart = frame.geometry.ballDiameter + kGap;
  const auto freeAt = [&](double x, double y) {
    return x >= lowX && x <= highX && y >= lowY && y <= highY && clearOf(balls, {x, y}, apart);
  };
  // The borders of squares of growing size around the start.
  const int reach = frame.right() - frame.left();
  // Ring 0 tests the start itself; ring n tests the border of the square 2n + 1 pixels across
  // around it, nearest rings first. The search reaches as far as the table is wide.
  for (int ring = 0; ring <= reach; ++ring) {
    for (int i = -ring; i <= ring; ++i) {
      const Vec2 candidates[] = {{start.x + i, start.y - ring},
                                 {start.x + i, start.y + ring},
                                 {start.x - ring, start.y + i},
                                 {start.x + ring, start.y + i}};
      for (const Vec2& at : candidates) {
        if (freeAt(at.x, at.y)) return at;
      }
    }
  }
  // No free spot within reach was found.
  return std::nullopt;
}

}  // namespace practice::table
