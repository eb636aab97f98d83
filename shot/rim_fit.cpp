#include "shot/rim_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shot/colour_vector.h"

namespace caromin {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The colour at (x, y) between pixel centres, interpolated; false off the image.
bool sampleAt(const ScreenImage& image, double x, double y, Colour& out) {
  const double fx = x - image.area.x;
  const double fy = y - image.area.y;
  const int w = image.area.width;
  const int h = image.area.height;
  if (!(fx >= 0 && fy >= 0 && fx <= w - 1 && fy <= h - 1)) return false;
  const int x0 = std::min(static_cast<int>(fx), std::max(0, w - 2));
  const int y0 = std::min(static_cast<int>(fy), std::max(0, h - 2));
  const int x1 = std::min(x0 + 1, w - 1);
  const int y1 = std::min(y0 + 1, h - 1);
  const double ax = fx - x0;
  const double ay = fy - y0;
  const auto at = [&](int i, int j) {
    return image.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(i)];
  };
  const Rgb p00 = at(x0, y0), p10 = at(x1, y0), p01 = at(x0, y1), p11 = at(x1, y1);
  const auto mix = [&](int (*channel)(Rgb)) {
    const double top = channel(p00) * (1 - ax) + channel(p10) * ax;
    const double bottom = channel(p01) * (1 - ax) + channel(p11) * ax;
    return top * (1 - ay) + bottom * ay;
  };
  out = {mix(redOf), mix(greenOf), mix(blueOf)};
  return true;
}

/// How strongly the picture changes at a pixel and across which direction: the main axis of
/// the three channels' gradients taken together.
struct Change {
  double strength = 0;  ///< levels a pixel
  double ux = 0;
  double uy = 0;
};

Change changeAt(const ScreenImage& image, int x, int y) {
  const auto at = [&](int i, int j) { return image.at(i, j); };
  double jxx = 0;
  double jxy = 0;
  double jyy = 0;
  for (int (*channel)(Rgb) : {redOf, greenOf, blueOf}) {
    const double gx = (channel(at(x + 1, y)) - channel(at(x - 1, y))) / 2.0;
    const double gy = (channel(at(x, y + 1)) - channel(at(x, y - 1))) / 2.0;
    jxx += gx * gx;
    jxy += gx * gy;
    jyy += gy * gy;
  }
  const double half = (jxx - jyy) / 2;
  const double largest = (jxx + jyy) / 2 + std::sqrt(half * half + jxy * jxy);
  const double angle = 0.5 * std::atan2(2 * jxy, jxx - jyy);
  return {std::sqrt(largest), std::cos(angle), std::sin(angle)};
}

/// The picture's own grain around a place: the median change over a sparse sample of pixels.
double grainAround(const ScreenImage& image, PrecisePoint c, double reach) {
  const PixelRect& a = image.area;
  // In real numbers first: the place and the reach may be anything.
  const auto inside = [](double v, int low, int high) {
    return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
  };
  if (a.width < 3 || a.height < 3 || !std::isfinite(c.x) || !std::isfinite(c.y) || !(reach >= 0))
    return 0;
  const int left = inside(std::floor(c.x - reach), a.x + 1, a.x + a.width - 2);
  const int right = inside(std::ceil(c.x + reach), a.x + 1, a.x + a.width - 2);
  const int top = inside(std::floor(c.y - reach), a.y + 1, a.y + a.height - 2);
  const int bottom = inside(std::ceil(c.y + reach), a.y + 1, a.y + a.height - 2);
  const int step = std::max(1, (right - left) / 24);
  std::vector<double> changes;
  for (int y = top; y <= bottom; y += step) {
    for (int x = left; x <= right; x += step) changes.push_back(changeAt(image, x, y).strength);
  }
  if (changes.empty()) return 0;
  std::nth_element(changes.begin(),
                   changes.begin() + static_cast<std::ptrdiff_t>(changes.size() / 2),
                   changes.end());
  return changes[changes.size() / 2];
}

/// The least contrast across a rim that counts: well above the cloth's grain, and enough that
/// a ball's own shading near its rim cannot move the edge much.
double leastContrast(double grain, double floor) {
  return std::max(floor, 6 * grain);
}
constexpr double kUsualContrast = 40;

/// One place where a ray from the centre crosses the rim.
struct RimPoint {
  double x = 0;
  double y = 0;
  int ray = 0;
};

/// Along each ray from `c`, within `span` of `radius`: the strong change nearest `radius`, and
/// in it the point halfway in colour between just inside and just outside (where a smoothed,
/// blurred or rescaled edge has its true place).
std::vector<RimPoint> rimPoints(const ScreenImage& image, PrecisePoint c, double radius,
                                double span, double contrast, int rays) {
  // A quarter of a pixel near the rim; coarser on a first wide look around a large ball.
  const double kStep = std::max(0.25, span / 10);
  const int kHalfPixel = std::max(1, static_cast<int>(std::lround(0.5 / kStep)));
  constexpr double kAside = 1.0;  // px either side of the change: inside and outside
  std::vector<RimPoint> points;
  const double start = std::max(1.0, radius - span);
  const int count = static_cast<int>((radius + span - start) / kStep) + 1;
  std::vector<Colour> samples(static_cast<std::size_t>(count));
  std::vector<double> change(static_cast<std::size_t>(count));
  const double least2 = contrast * contrast;
  for (int k = 0; k < rays; ++k) {
    const double angle = 2 * kPi * k / rays;
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    bool inside = true;
    for (int i = 0; i < count && inside; ++i) {
      const double t = start + i * kStep;
      inside = sampleAt(image, c.x + t * nx, c.y + t * ny, samples[static_cast<std::size_t>(i)]);
    }
    if (!inside) continue;
    double most = 0;
    for (int i = 0; i < count; ++i) {
      if (i < kHalfPixel || i + kHalfPixel >= count) {
        change[static_cast<std::size_t>(i)] = 0;
        continue;
      }
      const Colour d = samples[static_cast<std::size_t>(i + kHalfPixel)] -
                       samples[static_cast<std::size_t>(i - kHalfPixel)];
      change[static_cast<std::size_t>(i)] = dot(d, d);
      most = std::max(most, dot(d, d));
    }
    if (most < least2 * 0.25) continue;
    // The outermost strong change (a tenth of the strongest's square): a band's or a number
    // circle's edge lies inside the rim.
    int best = -1;
    for (int i = count - 2; i >= 1 && best < 0; --i) {
      const double v = change[static_cast<std::size_t>(i)];
      if (v >= 0.1 * most && v >= change[static_cast<std::size_t>(i - 1)] &&
          v >= change[static_cast<std::size_t>(i + 1)]) {
        best = i;
      }
    }
    if (best < 0) continue;
    const int aside = std::max(1, static_cast<int>(std::lround(kAside / kStep)));
    const int in = std::max(0, best - aside);
    const int out = std::min(count - 1, best + aside);
    const Colour inner = samples[static_cast<std::size_t>(in)];
    const Colour outer = samples[static_cast<std::size_t>(out)];
    const Colour across = inner - outer;
    const double across2 = dot(across, across);
    if (across2 < least2) continue;
    // Halfway in colour: the crossing of one half nearest the change.
    std::optional<double> crossing;
    for (int i = in; i < out; ++i) {
      const double s0 = dot(samples[static_cast<std::size_t>(i)] - outer, across) / across2;
      const double s1 = dot(samples[static_cast<std::size_t>(i + 1)] - outer, across) / across2;
      if ((s0 - 0.5) * (s1 - 0.5) > 0 || s0 == s1) continue;
      const double t = start + (i + (s0 - 0.5) / (s0 - s1)) * kStep;
      if (!crossing ||
          std::abs(t - (start + best * kStep)) < std::abs(*crossing - (start + best * kStep))) {
        crossing = t;
      }
    }
    if (!crossing) continue;
    points.push_back({c.x + *crossing * nx, c.y + *crossing * ny, k});
  }
  return points;
}

struct Circle {
  double x = 0;
  double y = 0;
  double r = 0;
};

std::optional<Circle> circleThrough(const RimPoint& a, const RimPoint& b, const RimPoint& c) {
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double d = 2 * (bx * cy - by * cx);
  if (std::abs(d) < 1e-9) return std::nullopt;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / d;
  const double uy = (bx * c2 - cx * b2) / d;
  return Circle{a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

/// The least-squares circle through `points` where `keep` says, starting from `guess`:
/// distance_i = r + dx nx_i + dy ny_i, solved and repeated.
std::optional<Circle> leastSquares(const std::vector<RimPoint>& points,
                                   const std::vector<bool>& keep, Circle guess) {
  Circle c = guess;
  for (int round = 0; round < 3; ++round) {
    double m[3][3] = {};
    double v[3] = {};
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!keep[i]) continue;
      const double dx = points[i].x - c.x;
      const double dy = points[i].y - c.y;
      const double d = std::hypot(dx, dy);
      if (d < 1e-9) continue;
      const double row[3] = {1, dx / d, dy / d};
      for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) m[p][q] += row[p] * row[q];
        v[p] += d * row[p];
      }
    }
    const auto det3 = [](const double a[3][3]) {
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
             a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double det = det3(m);
    if (!(m[0][0] > 0) || !(std::abs(det) > 1e-6 * m[0][0] * m[0][0] * m[0][0])) {
      return std::nullopt;
    }
    double solved[3];
    for (int column = 0; column < 3; ++column) {
      double a[3][3];
      for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) a[p][q] = q == column ? v[p] : m[p][q];
      }
      solved[column] = det3(a) / det;
    }
    c = {c.x + solved[1], c.y + solved[2], solved[0]};
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(c.r > 0)) return std::nullopt;
  }
  return c;
}

double offCircle(const RimPoint& p, const Circle& c) {
  return std::abs(std::hypot(p.x - c.x, p.y - c.y) - c.r);
}

/// How a fit went: the circle, and how much of the rim agrees with it.
struct RimFit {
  Circle circle;
  int inliers = 0;
  int widestGap = 0;  ///< rays in a row without an inlier
  double rms = 0;
};

/// The circle most rim points agree with (random triples of points, the radius within
/// `lowest`..`highest`), then fitted to those points by least squares.
std::optional<RimFit> robustCircle(const std::vector<RimPoint>& points, int rays, double lowest,
                                   double highest) {
  const std::size_t n = points.size();
  if (n < 12) return std::nullopt;
  double tolerance = std::max(0.5, 0.035 * (lowest + highest) / 2);
  std::uint32_t state = 12345;
  const auto next = [&state](std::size_t below) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::size_t>((state >> 8) % below);
  };
  std::optional<Circle> best;
  int bestCount = 0;
  for (int trial = 0; trial < 96; ++trial) {
    // Three points about a third of the rim apart: a well-shaped triangle.
    const std::size_t i = next(n);
    const std::size_t j = (i + n / 3 + next(n / 6 + 1)) % n;
    const std::size_t k = (i + 2 * n / 3 + next(n / 6 + 1)) % n;
    const std::optional<Circle> c = circleThrough(points[i], points[j], points[k]);
    if (!c || c->r < lowest || c->r > highest) continue;
    int count = 0;
    for (const RimPoint& p : points) count += offCircle(p, *c) < tolerance ? 1 : 0;
    if (count > bestCount) {
      bestCount = count;
      best = c;
    }
  }
  if (!best) return std::nullopt;
  std::vector<bool> keep(n);
  Circle circle = *best;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i < n; ++i) keep[i] = offCircle(points[i], circle) < tolerance;
    const std::optional<Circle> refined = leastSquares(points, keep, circle);
    if (!refined) return std::nullopt;
    circle = *refined;
    // Then closer: three times the spread of the points that agree (a stair-stepped rim's
    // points spread wider than a smooth one's), so that an arc a little off does not pull.
    if (round == 0) {
      std::vector<double> off;
      for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) off.push_back(offCircle(points[i], circle));
      }
      std::nth_element(off.begin(), off.begin() + static_cast<std::ptrdiff_t>(off.size() / 2),
                       off.end());
      tolerance = std::clamp(3 * 1.4826 * off[off.size() / 2], 0.3, tolerance);
    }
  }
  RimFit fit{circle, 0, 0, 0};
  std::vector<bool> rayKept(static_cast<std::size_t>(rays), false);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double e = offCircle(points[i], circle);
    if (e >= tolerance) continue;
    ++fit.inliers;
    sum += e * e;
    rayKept[static_cast<std::size_t>(points[i].ray)] = true;
  }
  if (fit.inliers == 0) return std::nullopt;
  fit.rms = std::sqrt(sum / fit.inliers);
  int gap = 0;
  for (int i = 0; i < 2 * rays; ++i) {  // twice round: a gap may span the start
    gap = rayKept[static_cast<std::size_t>(i % rays)] ? 0 : gap + 1;
    fit.widestGap = std::max(fit.widestGap, std::min(gap, rays));
  }
  return fit;
}

/// The ball around `centre`, its rim first looked for within `span` of `radius`; the fit
/// repeated from its own centre; none unless the rim is whole, sharp and round enough.
std::optional<FoundBall> fitFrom(const ScreenImage& image, PrecisePoint centre, double radius,
                                 double span, double hint, double grain, double floor) {
  // The calibration's diameter is good to a pixel or so; a perspective view stretches a ball
  // by a few per cent.
  const double lowest = hint / 2 - 0.6 - 0.025 * hint;
  const double highest = hint / 2 + 0.6 + 0.025 * hint;
  const int rays = std::clamp(static_cast<int>(2 * kPi * hint / 2 / 0.8), 48, 256);
  const double contrast = leastContrast(grain, floor);
  std::optional<RimFit> fit;
  for (int pass = 0; pass < 3; ++pass) {
    const std::vector<RimPoint> points = rimPoints(image, centre, radius, span, contrast, rays);
    fit = robustCircle(points, rays, lowest, highest);
    if (!fit) return std::nullopt;
    const PrecisePoint moved{fit->circle.x, fit->circle.y};
    const double shift = std::hypot(moved.x - centre.x, moved.y - centre.y);
    centre = moved;
    radius = fit->circle.r;
    span = 2.5;
    if (pass > 0 && shift < 0.02) break;
  }
  // Whole enough: rim points on half the rays at least, no more than 135 degrees without; sharp
  // and round enough: close to the circle (a stair-stepped or stretched rim a little less so).
  if (fit->inliers < rays / 2 || fit->widestGap > rays * 135 / 360) return std::nullopt;
  if (fit->rms > 0.35 + 0.02 * radius) return std::nullopt;
  const FoundBall ball{{fit->circle.x, fit->circle.y}, 2 * fit->circle.r};
  if (std::abs(ball.diameter - hint) > 1.0 + 0.04 * hint) return std::nullopt;
  // All of it on the image (the image is cut to the screen; a ball past its edge is not whole).
  const PixelRect& a = image.area;
  const double r = fit->circle.r;
  constexpr double slack = 0.3;
  if (ball.centre.x - r < a.x - 0.5 - slack || ball.centre.y - r < a.y - 0.5 - slack ||
      ball.centre.x + r > a.x + a.width - 0.5 + slack ||
      ball.centre.y + r > a.y + a.height - 0.5 + slack) {
    return std::nullopt;
  }
  return ball;
}

/// Where rims of radius `radius` have their centres: each pixel where the picture changes
/// strongly votes for the two points `radius` away across the change. The peaks within
/// `reach` of `near` that hold a good share of the strongest one's votes, nearest first.
std::vector<PrecisePoint> votedCentres(const ScreenImage& image, PrecisePoint near, double radius,
                                       double reach, double grain, int cell) {
  const PixelRect& a = image.area;
  const int n = 2 * static_cast<int>(std::ceil(reach / cell)) + 1;
  const double ox = std::floor(near.x) - (n / 2) * cell;
  const double oy = std::floor(near.y) - (n / 2) * cell;
  std::vector<double> votes(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  const double around = reach + radius + 2;
  const int left = std::max(a.x + 1, static_cast<int>(std::floor(near.x - around)));
  const int right = std::min(a.x + a.width - 2, static_cast<int>(std::ceil(near.x + around)));
  const int top = std::max(a.y + 1, static_cast<int>(std::floor(near.y - around)));
  const int bottom = std::min(a.y + a.height - 2, static_cast<int>(std::ceil(near.y + around)));
  const double strong = std::max(6.0, 3 * grain);
  const double cap = 4 * strong;  // a very sharp edge (a cue, a rail) votes no more than a rim
  for (int y = top; y <= bottom; y += cell) {
    for (int x = left; x <= right; x += cell) {
      const Change c = changeAt(image, x, y);
      if (c.strength < strong) continue;
      const double weight = std::min(c.strength, cap);
      for (const double side : {-1.0, 1.0}) {
        const double vx = (x + side * radius * c.ux - ox) / cell;
        const double vy = (y + side * radius * c.uy - oy) / cell;
        const int ix = static_cast<int>(std::floor(vx));
        const int iy = static_cast<int>(std::floor(vy));
        if (ix < 0 || iy < 0 || ix + 1 >= n || iy + 1 >= n) continue;
        const double fx = vx - ix;
        const double fy = vy - iy;
        const auto vote = [&](int i, int j) -> double& {
          return votes[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(i)];
        };
        vote(ix, iy) += weight * (1 - fx) * (1 - fy);
        vote(ix + 1, iy) += weight * fx * (1 - fy);
        vote(ix, iy + 1) += weight * (1 - fx) * fy;
        vote(ix + 1, iy + 1) += weight * fx * fy;
      }
    }
  }
  // Smoothed over three cells, so that a centre between cells is one peak.
  std::vector<double> smooth(votes.size(), 0.0);
  double highest = 0;
  for (int j = 1; j + 1 < n; ++j) {
    for (int i = 1; i + 1 < n; ++i) {
      double s = 0;
      for (int q = -1; q <= 1; ++q) {
        for (int p = -1; p <= 1; ++p) {
          s += votes[static_cast<std::size_t>(j + q) * n + static_cast<std::size_t>(i + p)] *
               (p == 0 ? 2 : 1) * (q == 0 ? 2 : 1);
        }
      }
      smooth[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] = s;
      highest = std::max(highest, s);
    }
  }
  struct Peak {
    PrecisePoint at;
    double distance;
  };
  std::vector<Peak> peaks;
  if (!(highest > 0)) return {};
  for (int j = 1; j + 1 < n; ++j) {
    for (int i = 1; i + 1 < n; ++i) {
      const double v = smooth[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)];
      if (v < 0.3 * highest) continue;
      bool peak = true;
      for (int q = -1; q <= 1 && peak; ++q) {
        for (int p = -1; p <= 1 && peak; ++p) {
          if (p == 0 && q == 0) continue;
          const double w =
              smooth[static_cast<std::size_t>(j + q) * n + static_cast<std::size_t>(i + p)];
          // Ties broken one way, so that a flat top is one peak.
          peak = w < v || (w == v && (q > 0 || (q == 0 && p > 0)));
        }
      }
      if (!peak) continue;
      const PrecisePoint at{ox + i * cell, oy + j * cell};
      peaks.push_back({at, std::hypot(at.x - near.x, at.y - near.y)});
    }
  }
  std::sort(peaks.begin(), peaks.end(),
            [](const Peak& p, const Peak& q) { return p.distance < q.distance; });
  std::vector<PrecisePoint> centres;
  for (const Peak& p : peaks) {
    if (p.distance <= reach) centres.push_back(p.at);
  }
  return centres;
}

/// Whether a ball of about `diameter` within `reach` of `at` can be looked for on `image`: the
/// numbers are numbers, and the place lies on the image or within the ball's reach of it.
bool lookable(const ScreenImage& image, PrecisePoint at, double diameter, double reach) {
  const PixelRect& a = image.area;
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(diameter > 0) || !std::isfinite(diameter) ||
      !(reach >= 0) || !std::isfinite(reach) || a.width <= 0 || a.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height))
    return false;
  const double margin = reach + diameter;
  return at.x >= a.x - margin && at.x <= static_cast<double>(a.x) + a.width + margin &&
         at.y >= a.y - margin && at.y <= static_cast<double>(a.y) + a.height + margin;
}

}  // namespace

std::optional<FoundBall> findBallByRim(const ScreenImage& image, PrecisePoint near,
                                       double diameterHint, double reach, bool underNear) {
  if (!lookable(image, near, diameterHint, reach)) return std::nullopt;
  const double radius = diameterHint / 2;
  const double grain = grainAround(image, near, reach + radius);
  // The nearest few candidates: a pattern's or a shadow's votes may peak before the ball's.
  // On a large ball every few pixels vote, into cells as wide: its rim has votes to spare.
  const int cell = std::max(1, static_cast<int>(radius / 12));
  int tried = 0;
  for (const PrecisePoint& centre : votedCentres(image, near, radius, reach, grain, cell)) {
    if (++tried > 4) break;
    const auto ball =
        fitFrom(image, centre, radius, 1.5 + cell, diameterHint, grain, kUsualContrast);
    if (!ball) continue;
    // The ball under `near`, or the nearest one: past a nearer one not found (covered, say),
    // a ball beside it is no answer.
    const double off = std::hypot(ball->centre.x - near.x, ball->centre.y - near.y);
    if (off <= ball->diameter / 2 + 1 || (tried == 1 && !underNear)) return ball;
  }
  return std::nullopt;
}

std::optional<FoundBall> fitRimAround(const ScreenImage& image, PrecisePoint rough,
                                      double diameterHint) {
  if (!lookable(image, rough, diameterHint, 0)) return std::nullopt;
  const double radius = diameterHint / 2;
  const double grain = grainAround(image, rough, 1.5 * diameterHint);
  return fitFrom(image, rough, radius, 0.3 * radius + 2, diameterHint, grain, kUsualContrast);
}

bool rimAgrees(const ScreenImage& image, const FoundBall& ball, double diameterHint) {
  if (!lookable(image, ball.centre, diameterHint, 0) || !(ball.diameter > 0)) return false;
  const double grain = grainAround(image, ball.centre, 1.5 * diameterHint);
  // Any contrast well above the grain: the ball was found already, its rim is only checked.
  const std::optional<FoundBall> rim =
      fitFrom(image, ball.centre, ball.diameter / 2, 1.5, diameterHint, grain, 12);
  return rim && std::hypot(rim->centre.x - ball.centre.x, rim->centre.y - ball.centre.y) < 0.5 &&
         std::abs(rim->diameter - ball.diameter) < 0.6;
}

}  // namespace caromin
