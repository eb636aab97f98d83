#include "practice/physics/event_times.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace practice::detail {

namespace {

/// Bisection halves a bracket until it cannot shrink any more: about 60 steps for a double;
/// the bound only matters for input that is not finite.
constexpr int kMaxBisections = 200;

/// The difference of the centres at time t and its two derivatives' halves, evaluated in the
/// vector form: far more accurate near a root than the expanded quartic.
struct Separation {
  Vec2 p;
  Vec2 v;
  Vec2 a;
  double diameter;

  Vec2 at(double t) const { return {p.x + (v.x + a.x * t) * t, p.y + (v.y + a.y * t) * t}; }
  Vec2 rateAt(double t) const { return {v.x + 2 * a.x * t, v.y + 2 * a.y * t}; }
  /// f(t) = |d(t)|² − diameter²: positive while apart.
  double gap(double t) const {
    const Vec2 d = at(t);
    return dot(d, d) - diameter * diameter;
  }
  /// f'(t) / 2.
  double slope(double t) const { return dot(at(t), rateAt(t)); }
};

/// Roots in (lo, hi) of q2 t² + q1 t + q0, in ascending order, by the cancellation-free form.
std::vector<double> quadraticRoots(double q2, double q1, double q0, double lo, double hi) {
  std::vector<double> roots;
  if (q2 == 0) {
    if (q1 != 0) roots.push_back(-q0 / q1);
  } else {
    const double disc = q1 * q1 - 4 * q2 * q0;
    if (disc >= 0) {
      const double k = -0.5 * (q1 + std::copysign(std::sqrt(disc), q1));
      roots.push_back(k / q2);
      if (k != 0) roots.push_back(q0 / k);
    }
  }
  std::erase_if(roots, [&](double t) { return !(t > lo && t < hi); });
  std::sort(roots.begin(), roots.end());
  return roots;
}

/// The point in [lo, hi] where a monotone function changes sign, given the sign at lo.
template <typename F>
double bisect(F&& f, double lo, double hi, bool positiveAtLo) {
  for (int i = 0; i < kMaxBisections; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (!(mid > lo && mid < hi)) break;
    if ((f(mid) > 0) == positiveAtLo)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

}  // namespace

std::optional<double> timeToRoll(double distance, double speed, double deceleration) {
  if (!(distance > 0)) return 0.0;
  const double left = speed * speed - 2 * deceleration * distance;
  if (left < 0) return std::nullopt;
  // 2d / (v + √(v² − 2ad)) is the smaller root of d = v t − a t² / 2 without cancellation.
  const double t = 2 * distance / (speed + std::sqrt(left));
  if (!std::isfinite(t)) return std::nullopt;
  return t;
}

std::optional<double> firstContact(Vec2 p, Vec2 v, Vec2 a, double diameter, double horizon) {
  for (double c : {p.x, p.y, v.x, v.y, a.x, a.y, diameter, horizon})
    if (!std::isfinite(c)) return std::nullopt;
  if (horizon < 0) return std::nullopt;
  const Separation s{p, v, a, diameter};

  // f is a quartic; f'' a quadratic whose roots (closed form) split [0, horizon] into pieces
  // on which f' is monotone. A sign change of f' inside such a piece is a turning point of f,
  // found by bisection. Between turning points f is monotone, so the first piece on which f
  // falls to 0 holds the first contact, again found by bisection: no root can be skipped.
  const double q2 = 6 * dot(a, a);
  const double q1 = 6 * dot(a, v);
  const double q0 = dot(v, v) + 2 * dot(p, a);
  std::vector<double> bends{0.0};
  for (double t : quadraticRoots(q2, q1, q0, 0, horizon)) bends.push_back(t);
  bends.push_back(horizon);

  std::vector<double> pieces{0.0};
  const auto slope = [&](double t) { return s.slope(t); };
  for (std::size_t i = 0; i + 1 < bends.size(); ++i) {
    const double lo = bends[i];
    const double hi = bends[i + 1];
    const double slopeLo = s.slope(lo);
    const double slopeHi = s.slope(hi);
    if ((slopeLo < 0 && slopeHi > 0) || (slopeLo > 0 && slopeHi < 0)) {
      const double turn = bisect(slope, lo, hi, slopeLo > 0);
      if (turn > pieces.back() && turn < horizon) pieces.push_back(turn);
    }
  }
  pieces.push_back(horizon);

  const auto gap = [&](double t) { return s.gap(t); };
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    const double lo = pieces[i];
    const double hi = pieces[i + 1];
    const double gapLo = s.gap(lo);
    // The slope tells the direction also on an empty piece (horizon 0); at a turning point it
    // already has the sign of the piece that follows.
    const bool approaching = s.slope(lo) < 0 || s.gap(hi) < gapLo;
    if (gapLo <= 0) {
      if (approaching) return lo;
      continue;
    }
    if (s.gap(hi) <= 0) return bisect(gap, lo, hi, true);
  }
  return std::nullopt;
}

}  // namespace practice::detail
