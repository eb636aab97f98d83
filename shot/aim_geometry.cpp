#include "shot/aim_geometry.h"

#include <cmath>

#include "shot/key_interpreter.h"

namespace caromin {

namespace {

/// The integer part of a value that is never negative (and far below 2^63): truncation is the
/// floor there, and spares the hot path a call into the maths library.
long long wholePart(double nonNegative) {
  return static_cast<long long>(nonNegative);
}

/// The offset of one axis of the ghost-ball point: cut towards `a`, never rounded up.
i16 ghostAxis(i16 a, i16 b, double distanceRatio) {
  if (a > b) return sat16(a + wholePart(sub16(a, b) / distanceRatio));
  return sat16(a - wholePart(sub16(b, a) / distanceRatio));
}

/// Where the line from `from` to the mirror image of `to` crosses the cushion, along it.
i16 bankAlong(i16 from, i16 to, i16 d1, i16 d2) {
  const i16 sum = add16(d1, d2);
  return round16(from + (static_cast<double>(to) - from) * d1 / sum);
}

bool isPocket(char16_t c) {
  return c >= u'1' && c <= u'6';
}

PrecisePoint exactly(ScreenPoint p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

}  // namespace

std::optional<ScreenPoint> ghostBallPoint(ScreenPoint a, ScreenPoint b, i16 ballDiameter) {
  const double dx = sub16(a.x, b.x);
  const double dy = sub16(a.y, b.y);
  // The distance is cut to a whole number before the ratio is formed.
  const double dist = static_cast<double>(wholePart(std::sqrt(dx * dx + dy * dy)));
  if (dist <= 0 || ballDiameter <= 0) return std::nullopt;
  const double DistanceRatio = dist / ballDiameter;
  return ScreenPoint{ghostAxis(a.x, b.x, DistanceRatio), ghostAxis(a.y, b.y, DistanceRatio)};
}

std::optional<ScreenPoint> bankPoint(ScreenPoint p1, ScreenPoint p2, char16_t cushion,
                                     const TableCalibration& t) {
  i16 d1 = 0;
  i16 d2 = 0;
  switch (cushion) {
    case u'1':
      d1 = sub16(p1.y, t.topCushionY);
      d2 = sub16(p2.y, t.topCushionY);
      break;
    case u'2':
      d1 = sub16(t.bottomCushionY, p1.y);
      d2 = sub16(t.bottomCushionY, p2.y);
      break;
    case u'3':
      d1 = sub16(p1.x, t.leftCushionX);
      d2 = sub16(p2.x, t.leftCushionX);
      break;
    case u'4':
      d1 = sub16(t.rightCushionX, p1.x);
      d2 = sub16(t.rightCushionX, p2.x);
      break;
    default:
      return std::nullopt;
  }
  if (add16(d1, d2) == 0) return std::nullopt;
  switch (cushion) {
    case u'1':
      return ScreenPoint{bankAlong(p1.x, p2.x, d1, d2), t.topCushionY};
    case u'2':
      return ScreenPoint{bankAlong(p1.x, p2.x, d1, d2), t.bottomCushionY};
    case u'3':
      return ScreenPoint{t.leftCushionX, bankAlong(p1.y, p2.y, d1, d2)};
    default:
      return ScreenPoint{t.rightCushionX, bankAlong(p1.y, p2.y, d1, d2)};
  }
}

std::optional<ScreenPoint> pocketPoint(char16_t key, const TableCalibration& t) {
  switch (key) {
    case u'1':
      return ScreenPoint{t.leftCushionX, t.topCushionY};
    case u'2':
      return ScreenPoint{t.middlePocketX, t.topMiddlePocketY};
    case u'3':
      return ScreenPoint{t.rightCushionX, t.topCushionY};
    case u'4':
      return ScreenPoint{t.leftCushionX, t.bottomCushionY};
    case u'5':
      return ScreenPoint{t.middlePocketX, t.bottomMiddlePocketY};
    case u'6':
      return ScreenPoint{t.rightCushionX, t.bottomCushionY};
    default:
      return std::nullopt;
  }
}

std::optional<ScreenPoint> shotChain(std::u16string_view keys, const ShotState& s,
                                     const TableCalibration& t, ChainTrace* trace) {
  const auto record = [trace](ChainStep::Kind kind, ScreenPoint ball, ScreenPoint towards,
                              const std::optional<ScreenPoint>& point) {
    if (trace && point)
      trace->steps.push_back({kind, exactly(ball), exactly(towards), exactly(*point)});
    return point;
  };
  const auto ghost = [&](ScreenPoint a,
                         std::optional<ScreenPoint> b) -> std::optional<ScreenPoint> {
    if (!b) return std::nullopt;
    return record(ChainStep::Kind::Ghost, a, *b, ghostBallPoint(a, *b, t.ballDiameter));
  };
  const auto bank = [&](ScreenPoint a, std::optional<ScreenPoint> b,
                        char16_t n) -> std::optional<ScreenPoint> {
    if (!b) return std::nullopt;
    return record(ChainStep::Kind::Bank, a, *b, bankPoint(a, *b, n, t));
  };
  const auto pocket = [&](char16_t key) {
    const std::optional<ScreenPoint> p = pocketPoint(key, t);
    if (trace && p) trace->pocket = exactly(*p);
    return p;
  };
  // The end of a shot: into pocket p, or onto the centre of the target ball (key 7).
  const auto throughTarget = [&](char16_t last, auto&& step) -> std::optional<ScreenPoint> {
    if (isPocket(last)) return step(ghost(s.targetBall, pocket(last)));
    if (last == u'7') return step(std::optional<ScreenPoint>(s.targetBall));
    return std::nullopt;
  };
  const std::optional<ShotFamily> family = shotFamily(keys);
  if (!family) return std::nullopt;
  // The third key names the cushion of a bank; the last key the pocket, or 7 the full hit.
  const char16_t last = keys.back();
  switch (*family) {
    case ShotFamily::Direct:
      return ghost(s.targetBall, pocket(last));
    case ShotFamily::TargetBank:
      return ghost(s.targetBall, bank(s.targetBall, pocket(last), keys[2]));
    case ShotFamily::Combination:
      return throughTarget(last, [&](auto g) { return ghost(s.ballA, g); });
    case ShotFamily::TwoBallCombination:
      return throughTarget(last, [&](auto g) { return ghost(s.ballA, ghost(s.ballB, g)); });
    case ShotFamily::BankedCombination:
      return throughTarget(last, [&](auto g) { return ghost(s.ballA, bank(s.ballA, g, keys[2])); });
    case ShotFamily::CueBank:
      return throughTarget(last, [&](auto g) { return bank(s.cueBall, g, keys[2]); });
    case ShotFamily::CueBankCombination:
      return throughTarget(last,
                           [&](auto g) { return bank(s.cueBall, ghost(s.ballA, g), keys[2]); });
  }
  return std::nullopt;
}

}  // namespace caromin
