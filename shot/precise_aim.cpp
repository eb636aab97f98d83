#include "shot/precise_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shot/key_interpreter.h"

namespace caromin {

namespace {

using Point = PrecisePoint;

Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator*(Point a, double k) {
  return {a.x * k, a.y * k};
}
double length(Point a) {
  return std::hypot(a.x, a.y);
}

/// Shorter than this, two points are one: no direction between them.
constexpr double kSamePoint = 1e-9;

/// The lines a ball's centre reaches touching each cushion: half a ball inside the edges. Not
/// moved out by a tenth of a ball as the whole-pixel calibration does: the banks mirror on the
/// lines where the balls really turn.
struct ContactLines {
  double left, top, right, bottom;
};
ContactLines contactLinesOf(const PreciseTable& t) {
  const double r = t.ballDiameter / 2;
  return {t.leftEdge + r, t.topEdge + r, t.rightEdge - r, t.bottomEdge - r};
}

std::optional<Point> pocketPoint(char16_t key, const PreciseTable& t) {
  const ContactLines c = contactLinesOf(t);
  // The middle pockets lie halfway along the long cushions, two thirds of a ball beyond them.
  const double middleX = (c.left + c.right) / 2;
  const double beyond = 2 * t.ballDiameter / 3;
  switch (key) {
    case u'1':
      return Point{c.left, c.top};
    case u'2':
      return Point{middleX, c.top - beyond};
    case u'3':
      return Point{c.right, c.top};
    case u'4':
      return Point{c.left, c.bottom};
    case u'5':
      return Point{middleX, c.bottom + beyond};
    case u'6':
      return Point{c.right, c.bottom};
    default:
      return std::nullopt;
  }
}

/// Where the striking ball's centre must be at impact to drive the ball at `a` towards `b`:
/// exactly one diameter beyond `a` on the line from `b`.
std::optional<Point> ghostBallPoint(Point a, Point b, double diameter) {
  const double distance = length(a - b);
  if (!(distance > kSamePoint) || !(diameter > 0)) return std::nullopt;
  return a + (a - b) * (diameter / distance);
}

/// The bank point on a cushion's contact line at which a ball from `p1` rebounds to `p2`.
std::optional<Point> bankPoint(Point p1, Point p2, char16_t cushion, const PreciseTable& t) {
  const ContactLines c = contactLinesOf(t);
  double line = 0;
  bool horizontal = true;
  switch (cushion) {
    case u'1':
      line = c.top;
      break;
    case u'2':
      line = c.bottom;
      break;
    case u'3':
      line = c.left;
      horizontal = false;
      break;
    case u'4':
      line = c.right;
      horizontal = false;
      break;
    default:
      return std::nullopt;
  }
  // Each ball's distance across the line; the bank divides the way in their proportion, which
  // is the same whichever side the distances are counted from.
  const auto across = [&](Point p) { return (horizontal ? p.y : p.x) - line; };
  const double d1 = across(p1);
  const double sum = d1 + across(p2);
  if (!(std::abs(sum) > kSamePoint)) return std::nullopt;
  const Point along = p1 + (p2 - p1) * (d1 / sum);
  return horizontal ? Point{along.x, line} : Point{line, along.y};
}

bool isPocket(char16_t c) {
  return c >= u'1' && c <= u'6';
}

ScreenPoint nearestPixel(Point p) {
  return {round16(p.x), round16(p.y)};
}

/// A square of about five ball widths around `centre`: room for the ball and its neighbours.
PixelRect squareAround(ScreenPoint centre, double diameter) {
  const int half = static_cast<int>(std::ceil(2.5 * std::clamp(diameter, 4.0, 200.0)));
  return {centre.x - half, centre.y - half, 2 * half + 1, 2 * half + 1};
}

/// The pixels between the cushion edges moved out by `margin`, cut to the screen.
PixelRect tableArea(const PreciseTable& t, double margin, PixelRect screen) {
  const auto inside = [](double v) { return static_cast<int>(std::ceil(v)); };
  const auto last = [](double v) { return static_cast<int>(std::floor(v)); };
  const int x0 = std::max(inside(t.leftEdge - margin), screen.x);
  const int y0 = std::max(inside(t.topEdge - margin), screen.y);
  const int x1 = std::min(last(t.rightEdge + margin), screen.x + screen.width - 1);
  const int y1 = std::min(last(t.bottomEdge + margin), screen.y + screen.height - 1);
  return {x0, y0, std::max(0, x1 - x0 + 1), std::max(0, y1 - y0 + 1)};
}

/// How far the table reaches beyond its cushion edges: the cushions and the rails around them,
/// which every game draws, are about two ball widths (a real table's are wider still). The
/// pointer stays on the table: a click beside the game's window would not reach the game.
constexpr double kRailsInBalls = 2;

bool sensible(const PreciseTable& t) {
  for (double v : {t.ballDiameter, t.leftEdge, t.rightEdge, t.topEdge, t.bottomEdge})
    if (!std::isfinite(v) || std::abs(v) > 1e6) return false;
  return t.ballDiameter > 0;
}

}  // namespace

std::optional<PrecisePoint> preciseShotChain(std::u16string_view keys, const PreciseBalls& balls,
                                             const PreciseTable& t, ChainTrace* trace) {
  if (!sensible(t)) return std::nullopt;
  using Step = std::optional<Point>;
  const auto record = [trace](ChainStep::Kind kind, Point ball, Point towards, const Step& point) {
    if (trace && point) trace->steps.push_back({kind, ball, towards, *point});
    return point;
  };
  const auto ghost = [&](const Step& a, const Step& b) -> Step {
    if (!a || !b) return std::nullopt;
    return record(ChainStep::Kind::Ghost, *a, *b, ghostBallPoint(*a, *b, t.ballDiameter));
  };
  const auto bank = [&](const Step& a, const Step& b, char16_t cushion) -> Step {
    if (!a || !b) return std::nullopt;
    return record(ChainStep::Kind::Bank, *a, *b, bankPoint(*a, *b, cushion, t));
  };
  const auto pocket = [&](char16_t key) {
    const Step p = pocketPoint(key, t);
    if (trace && p) trace->pocket = *p;
    return p;
  };
  const std::optional<ShotFamily> family = shotFamily(keys);
  if (!family) return std::nullopt;
  const char16_t last = keys.back();
  // The end of a shot: into pocket p, or onto the centre of the target ball (key 7).
  const auto throughTarget = [&](auto&& step) -> Step {
    if (isPocket(last)) return step(ghost(balls.targetBall, pocket(last)));
    if (last == u'7') return step(balls.targetBall);
    return std::nullopt;
  };
  switch (*family) {
    case ShotFamily::Direct:
      return ghost(balls.targetBall, pocket(last));
    case ShotFamily::TargetBank:
      return ghost(balls.targetBall, bank(balls.targetBall, pocket(last), keys[2]));
    case ShotFamily::Combination:
      return throughTarget([&](const Step& g) { return ghost(balls.ballA, g); });
    case ShotFamily::TwoBallCombination:
      return throughTarget(
          [&](const Step& g) { return ghost(balls.ballA, ghost(balls.ballB, g)); });
    case ShotFamily::BankedCombination:
      return throughTarget(
          [&](const Step& g) { return ghost(balls.ballA, bank(balls.ballA, g, keys[2])); });
    case ShotFamily::CueBank:
      return throughTarget([&](const Step& g) { return bank(balls.cueBall, g, keys[2]); });
    case ShotFamily::CueBankCombination:
      return throughTarget(
          [&](const Step& g) { return bank(balls.cueBall, ghost(balls.ballA, g), keys[2]); });
  }
  return std::nullopt;
}

std::optional<ScreenPoint> farPixelOnLine(PrecisePoint from, PrecisePoint towards,
                                          PixelRect limit) {
  const Point ray = towards - from;
  const double reach = length(ray);
  if (!(reach > kSamePoint) || limit.width <= 0 || limit.height <= 0) return std::nullopt;
  // The pixel centres of `limit` span [x0, x1] x [y0, y1].
  const double x0 = limit.x;
  const double y0 = limit.y;
  const double x1 = static_cast<double>(limit.x) + limit.width - 1;
  const double y1 = static_cast<double>(limit.y) + limit.height - 1;
  if (!(from.x >= x0 - 0.5 && from.x <= x1 + 0.5 && from.y >= y0 - 0.5 && from.y <= y1 + 0.5))
    return std::nullopt;
  const Point u = ray * (1 / reach);

  // How far the ray runs before it leaves the pixel centres' rectangle.
  double exit = std::numeric_limits<double>::infinity();
  if (u.x > 0) exit = std::min(exit, (x1 - from.x) / u.x);
  if (u.x < 0) exit = std::min(exit, (x0 - from.x) / u.x);
  if (u.y > 0) exit = std::min(exit, (y1 - from.y) / u.y);
  if (u.y < 0) exit = std::min(exit, (y0 - from.y) / u.y);
  if (!(exit > 0)) return std::nullopt;
  // Pixels from the aim point outwards: never nearer to the cue ball than the aim point itself,
  // unless the aim point lies beyond the edge.
  const double start = std::min(reach, exit);

  // Walk the ray's longer axis one pixel at a time, out to the edge of `limit` on that axis;
  // the two pixels straddling the ray on the other axis are the candidates, held inside
  // `limit` (past the point where the ray leaves it, the nearest pixels lie along its edge).
  // The sine of a pixel's angle to the ray is its distance from the ray over its distance from
  // the cue ball.
  const bool alongX = std::abs(u.x) >= std::abs(u.y);
  const double major0 = alongX ? from.x : from.y;
  const double minor0 = alongX ? from.y : from.x;
  const double dMajor = alongX ? u.x : u.y;
  const double dMinor = alongX ? u.y : u.x;
  const double minorLow = alongX ? y0 : x0;
  const double minorHigh = alongX ? y1 : x1;
  const double slope = dMinor / dMajor;
  const long long step = dMajor > 0 ? 1 : -1;
  const double firstMajor = major0 + dMajor * start;
  const long long first = static_cast<long long>(step > 0 ? std::ceil(firstMajor - 1e-9)
                                                          : std::floor(firstMajor + 1e-9));
  const long long last =
      static_cast<long long>(alongX ? (step > 0 ? x1 : x0) : (step > 0 ? y1 : y0));
  std::optional<ScreenPoint> best;
  double bestSine = std::numeric_limits<double>::infinity();
  for (long long m = first; step > 0 ? m <= last : m >= last; m += step) {
    const double major = static_cast<double>(m);
    const double minor = minor0 + (major - major0) * slope;
    for (double across : {std::floor(minor), std::ceil(minor)}) {
      const double candidate = std::clamp(across, minorLow, minorHigh);
      const double px = alongX ? major : candidate;
      const double py = alongX ? candidate : major;
      const Point d{px - from.x, py - from.y};
      const double distance = length(d);
      if (!(distance > kSamePoint) || d.x * u.x + d.y * u.y <= 0) continue;
      const double sine = std::abs(d.x * u.y - d.y * u.x) / distance;
      // On a tie the farther pixel: the walk runs outwards.
      if (sine <= bestSine) {
        bestSine = sine;
        best = ScreenPoint{sat16(static_cast<long long>(px)), sat16(static_cast<long long>(py))};
      }
    }
  }
  return best;
}

PixelRect aimReach(const PreciseTable& table, PixelRect screenArea) {
  return tableArea(table, kRailsInBalls * table.ballDiameter, screenArea);
}

std::optional<FoundBall> locateBall(const ScreenReader& screen, ScreenPoint pointer,
                                    double diameterHint) {
  if (!(diameterHint > 0) || !std::isfinite(diameterHint)) return std::nullopt;
  const std::optional<ScreenImage> image = screen(squareAround(pointer, diameterHint));
  if (!image || image->pixels.empty()) return std::nullopt;
  return findBall(*image, {static_cast<double>(pointer.x), static_cast<double>(pointer.y)},
                  diameterHint);
}

std::optional<PreciseAim> aimPrecisely(std::u16string_view keys, const PreciseBalls& balls,
                                       const PreciseTable& table, const ScreenReader& screen,
                                       PixelRect screenArea, ChainTrace* trace) {
  const std::optional<Point> exact = preciseShotChain(keys, balls, table, trace);
  if (!exact) return std::nullopt;
  const PreciseAim onTheAimPoint{nearestPixel(*exact), false, std::nullopt};

  // The cue ball: the one the user named in a cue-ball bank, else the white ball on the cloth.
  std::optional<FoundBall> cue;
  if (balls.cueBall) cue = FoundBall{*balls.cueBall, table.ballDiameter};
  const PixelRect cloth = tableArea(table, 0, screenArea);
  if (!cue && cloth.width > 0 && cloth.height > 0) {
    if (const std::optional<ScreenImage> image = screen(cloth))
      cue = findCueBall(*image, table.ballDiameter);
  }
  if (!cue) return onTheAimPoint;
  const std::optional<ScreenPoint> far =
      farPixelOnLine(cue->centre, *exact, aimReach(table, screenArea));
  if (!far) return onTheAimPoint;
  return PreciseAim{*far, true, cue};
}

}  // namespace caromin
