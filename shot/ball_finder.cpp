#include "shot/ball_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "shot/colour_vector.h"
#include "shot/rim_fit.h"

namespace caromin {

namespace {

double distance(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

/// The cloth: the commonest colour of the image, and how far from it a pixel must lie to be
/// taken for something on the cloth.
struct Cloth {
  Colour colour;
  double threshold2 = 0;  ///< squared colour distance
};

/// Where a ball's edge crosses a pixel, from the part of the pixel the ball covers.
struct EdgeOffset {
  double t = 0;      ///< signed offset of the edge from the pixel's centre along the normal
  double chord = 0;  ///< the edge's length inside the pixel: how fast coverage changes with t
};

/// Inverts the area of the unit pixel on the inner side of a straight edge with unit normal
/// (nx, ny): the coverage rises quadratically while the edge cuts a corner, then linearly.
EdgeOffset edgeOffsetOfCoverage(double coverage, double nx, double ny) {
  const double a = std::max(std::abs(nx), std::abs(ny));  // >= 1/sqrt(2)
  const double b = std::min(std::abs(nx), std::abs(ny));
  const double corner = b / (2 * a);
  double s = 0;
  double chord = 1 / a;
  if (coverage < corner) {
    s = std::sqrt(2 * a * b * coverage);
    chord = s / (a * b);
  } else if (coverage <= 1 - corner) {
    s = a * coverage + b / 2;
  } else {
    s = a + b - std::sqrt(2 * a * b * (1 - coverage));
    chord = (a + b - s) / (a * b);
  }
  return {s - (a + b) / 2, chord};
}

/// One estimate of the edge: at `radius` from the current centre in direction (nx, ny).
struct EdgePoint {
  double nx = 0;
  double ny = 0;
  double radius = 0;
  double weight = 0;
  bool inlier = true;
};

/// The circle through edge points, as a correction to the centre the directions were taken
/// from: radius_i = r + dx nx_i + dy ny_i, least squares over the inliers.
struct CircleStep {
  double dx = 0;
  double dy = 0;
  double r = 0;
};

std::optional<CircleStep> solveCircle(const std::vector<EdgePoint>& points) {
  double m[3][3] = {};
  double v[3] = {};
  for (const EdgePoint& p : points) {
    if (!p.inlier) continue;
    const double row[3] = {1, p.nx, p.ny};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += p.weight * row[i] * row[j];
      v[i] += p.weight * p.radius * row[i];
    }
  }
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Points on a short arc only leave the centre undetermined.
  if (!(m[0][0] > 0) || !(std::abs(det) > 1e-6 * m[0][0] * m[0][0] * m[0][0])) {
    return std::nullopt;
  }
  auto replaced = [&](int column) {
    double c[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) c[i][j] = j == column ? v[i] : m[i][j];
    }
    return c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
           c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
           c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
  };
  return CircleStep{replaced(1) / det, replaced(2) / det, replaced(0) / det};
}

// The edge is whole when no arc wider than this lacks edge points: a touching neighbour hides
// about 50 degrees, a cover over half the ball 180.
constexpr int sectors = 72;
constexpr int widestGap = 20;        // sectors: 100 degrees
constexpr double maxResidual = 0.2;  // RMS distance of the edge points from the circle, pixels

/// The pixel whose square holds coordinate `v` (plain arithmetic: this runs in the inner loops).
int nearestPixel(double v) {
  const double shifted = v + 0.5;
  const int truncated = static_cast<int>(shifted);
  return truncated > shifted ? truncated - 1 : truncated;
}

class Finder {
 public:
  Finder(const ScreenImage& image, const Cloth& cloth, double diameter)
      : image_(image),
        cloth_(cloth),
        diameter_(diameter),
        clothRed_(nearestPixel(cloth.colour.r)),
        clothGreen_(nearestPixel(cloth.colour.g)),
        clothBlue_(nearestPixel(cloth.colour.b)),
        clothThreshold2_(static_cast<int>(cloth.threshold2)) {}

  /// The pixel of something on the cloth nearest `near`, within a diameter of it.
  std::optional<PrecisePoint> seedNear(PrecisePoint near) const;
  /// The middle of the blob `seed` lies in, to a pixel or so: the mean of the non-cloth pixels
  /// (or of the white ones only) in a disc a little smaller than a ball, moved until it settles.
  std::optional<PrecisePoint> roughCentre(PrecisePoint seed, bool whiteOnly = false) const;
  /// The ball around `rough`, fitted to the sub-pixel edge; none unless whole and round.
  std::optional<FoundBall> fit(PrecisePoint rough) const;
  bool isWhite(int x, int y) const { return white(pixel(x, y)); }
  /// Something other than cloth at the pixel of `p`.
  bool markedAt(PrecisePoint p) const {
    return marked(nearestPixel(std::clamp(p.x, -1e6, 1e6)),
                  nearestPixel(std::clamp(p.y, -1e6, 1e6)));
  }
  static bool white(Rgb c) {
    const int low = std::min({redOf(c), greenOf(c), blueOf(c)});
    const int high = std::max({redOf(c), greenOf(c), blueOf(c)});
    return low >= 140 && high - low <= 48;
  }

 private:
  Rgb pixel(int x, int y) const {
    return image_.pixels[static_cast<std::size_t>(y - image_.area.y) *
                             static_cast<std::size_t>(image_.area.width) +
                         static_cast<std::size_t>(x - image_.area.x)];
  }
  bool onCloth(Colour c) const {
    const Colour d = c - cloth_.colour;
    return dot(d, d) <= cloth_.threshold2;
  }
  /// Something other than cloth at (x, y); false outside the image.
  bool marked(int x, int y) const {
    if (!image_.contains(x, y)) return false;
    const Rgb c = pixel(x, y);
    const int r = redOf(c) - clothRed_;
    const int g = greenOf(c) - clothGreen_;
    const int b = blueOf(c) - clothBlue_;
    return r * r + g * g + b * b > clothThreshold2_;
  }
  std::optional<FoundBall> coarseCircle(PrecisePoint rough) const;
  bool refine(FoundBall& ball, std::vector<EdgePoint>& points, bool last) const;
  bool whole(const FoundBall& ball) const;

  const ScreenImage& image_;
  Cloth cloth_;
  double diameter_;
  int clothRed_;  // the cloth in whole levels, for the quick test of marked()
  int clothGreen_;
  int clothBlue_;
  int clothThreshold2_;
};

std::optional<PrecisePoint> Finder::seedNear(PrecisePoint near) const {
  const int reach = static_cast<int>(std::ceil(diameter_)) + 1;
  const int cx = nearestPixel(std::clamp(near.x, -1e6, 1e6));
  const int cy = nearestPixel(std::clamp(near.y, -1e6, 1e6));
  std::optional<PrecisePoint> best;
  double bestDistance = diameter_ * diameter_;
  auto consider = [&](int x, int y) {
    const double d = (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y);
    if (d > bestDistance || !marked(x, y)) return;
    // A lone pixel off the cloth colour is no ball.
    int around = 0;
    for (int j = -1; j <= 1; ++j) {
      for (int i = -1; i <= 1; ++i) around += marked(x + i, y + j) ? 1 : 0;
    }
    if (around < 6) return;
    bestDistance = d;
    best = PrecisePoint{static_cast<double>(x), static_cast<double>(y)};
  };
  // Square rings outwards from the pointer, until no ring can hold a nearer pixel.
  for (int ring = 0; ring <= reach && (ring - 1) * (ring - 1) <= bestDistance; ++ring) {
    for (int i = -ring; i <= ring; ++i) {
      consider(cx + i, cy - ring);
      if (ring > 0) consider(cx + i, cy + ring);
    }
    for (int j = -ring + 1; j <= ring - 1; ++j) {
      consider(cx - ring, cy + j);
      consider(cx + ring, cy + j);
    }
  }
  return best;
}

/// Every how many pixels a disc of radius `reach` is sampled: every pixel for a ball of the usual
/// sizes, and no more than about 450 samples for a very large one, whose middle needs no more.
int sampleStep(double reach) {
  return std::max(1, static_cast<int>(reach / 12));
}

std::optional<PrecisePoint> Finder::roughCentre(PrecisePoint seed, bool whiteOnly) const {
  const double window = 0.45 * diameter_;
  const int step = sampleStep(window);
  PrecisePoint p = seed;
  for (int round = 0; round < 12; ++round) {
    const PixelRect& a = image_.area;
    const int left = std::max(a.x, static_cast<int>(std::floor(p.x - window)));
    const int right = std::min(a.x + a.width - 1, static_cast<int>(std::ceil(p.x + window)));
    const int top = std::max(a.y, static_cast<int>(std::floor(p.y - window)));
    const int bottom = std::min(a.y + a.height - 1, static_cast<int>(std::ceil(p.y + window)));
    double sx = 0;
    double sy = 0;
    double n = 0;
    for (int y = top; y <= bottom; y += step) {
      for (int x = left; x <= right; x += step) {
        if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) > window * window) continue;
        if (whiteOnly ? !isWhite(x, y) : !marked(x, y)) continue;
        sx += x;
        sy += y;
        n += 1;
      }
    }
    if (n * step * step < 0.25 * 3.14159 * window * window) return std::nullopt;
    const PrecisePoint next{sx / n, sy / n};
    const double moved = distance(next.x - p.x, next.y - p.y);
    p = next;
    if (moved < 0.2 * step) break;
  }
  return p;
}

/// The edge along rays from `rough` where the non-cloth pixels end, and the circle through
/// those ends: the ball to half a pixel or so, enough to know which pixels the edge crosses.
std::optional<FoundBall> Finder::coarseCircle(PrecisePoint rough) const {
  constexpr int rays = 48;
  const double hint = diameter_ / 2;
  std::vector<EdgePoint> points;
  points.reserve(rays);
  for (int k = 0; k < rays; ++k) {
    const double angle = 2 * 3.14159265358979 * k / rays;
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    // Walk out until a pixel's width of cloth; a ray that leaves the image tells nothing.
    int clothRun = 0;
    double edge = -1;
    for (double t = 0.5 * hint; t <= hint + 4; t += 0.5) {
      const int x = nearestPixel(rough.x + t * nx);
      const int y = nearestPixel(rough.y + t * ny);
      if (!image_.contains(x, y)) break;
      if (marked(x, y)) {
        clothRun = 0;
        continue;
      }
      if (++clothRun == 3) {
        edge = t - 1.25;
        break;
      }
    }
    if (edge > 0) points.push_back({nx, ny, edge, 1, true});
  }
  if (points.size() < rays / 3) return std::nullopt;
  std::vector<double> radii;
  radii.reserve(points.size());
  for (const EdgePoint& p : points) radii.push_back(p.radius);
  std::nth_element(radii.begin(), radii.begin() + static_cast<std::ptrdiff_t>(radii.size() / 2),
                   radii.end());
  const double median = radii[radii.size() / 2];
  for (EdgePoint& p : points) p.inlier = std::abs(p.radius - median) < 1.5;
  FoundBall ball{rough, 2 * median};
  for (double tolerance : {1.0, 0.8}) {
    const std::optional<CircleStep> step = solveCircle(points);
    if (!step) return std::nullopt;
    ball = FoundBall{{rough.x + step->dx, rough.y + step->dy}, 2 * step->r};
    for (EdgePoint& p : points) {
      p.inlier = std::abs(p.radius - (step->r + step->dx * p.nx + step->dy * p.ny)) < tolerance;
    }
  }
  return ball;
}

/// One pass over the pixels the edge crosses: each gives the edge's place along its direction
/// from the centre, from its mix of the ball's colour just inside and the cloth's just outside.
bool Finder::refine(FoundBall& ball, std::vector<EdgePoint>& points, bool last) const {
  points.clear();
  const double r = ball.diameter / 2;
  const double cx = ball.centre.x;
  const double cy = ball.centre.y;
  const PixelRect& a = image_.area;
  const int left = std::max(a.x, static_cast<int>(std::floor(cx - r - 1)));
  const int right = std::min(a.x + a.width - 1, static_cast<int>(std::ceil(cx + r + 1)));
  const int top = std::max(a.y, static_cast<int>(std::floor(cy - r - 1)));
  const int bottom = std::min(a.y + a.height - 1, static_cast<int>(std::ceil(cy + r + 1)));
  // The farthest and nearest point of pixel (x, y) from the centre.
  auto farthest = [&](int x, int y) {
    return distance(std::abs(x - cx) + 0.5, std::abs(y - cy) + 0.5);
  };
  auto nearest = [&](int x, int y) {
    return distance(std::max(0.0, std::abs(x - cx) - 0.5), std::max(0.0, std::abs(y - cy) - 0.5));
  };
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double d = distance(x - cx, y - cy);
      if (std::abs(d - r) > 0.85 || d < 1) continue;
      const double nx = (x - cx) / d;
      const double ny = (y - cy) / d;
      // The ball's colour here: the nearest pixel inwards that the ball covers whole, and a
      // pixel further in; where the two differ a little (shading) the colour is carried on
      // linearly to the rim.
      std::optional<Colour> inner;
      for (double s : {1.0, 1.4, 1.8, 2.2}) {
        const int ix = nearestPixel(cx + (r - s) * nx);
        const int iy = nearestPixel(cy + (r - s) * ny);
        if (!image_.contains(ix, iy) || farthest(ix, iy) >= r - 0.15) continue;
        inner = colourOf(pixel(ix, iy));
        const int jx = nearestPixel(cx + (r - s - 1.2) * nx);
        const int jy = nearestPixel(cy + (r - s - 1.2) * ny);
        const double near1 = distance(ix - cx, iy - cy);
        const double near2 = distance(jx - cx, jy - cy);
        if (image_.contains(jx, jy) && near1 - near2 > 0.5) {
          const Colour step = *inner - colourOf(pixel(jx, jy));
          const Colour rim = *inner - cloth_.colour;
          const double step2 = dot(step, step);
          if (step2 <= 0.01 * dot(*inner, *inner) || step2 <= 0.04 * dot(rim, rim)) {
            const double k = (std::min(d, r) - 0.3 - near1) / (near1 - near2);
            inner = Colour{inner->r + k * step.r, inner->g + k * step.g, inner->b + k * step.b};
          }
        }
        break;
      }
      // The cloth's colour here: the nearest pixel outwards the ball leaves whole. Beyond the
      // image's edge the cloth is taken as the image's: a ball may touch the edge.
      Colour outer = cloth_.colour;
      for (double s : {1.0, 1.4, 1.8, 2.2}) {
        const int ox = nearestPixel(cx + (r + s) * nx);
        const int oy = nearestPixel(cy + (r + s) * ny);
        if (nearest(ox, oy) > r + 0.15) {
          if (image_.contains(ox, oy)) outer = colourOf(pixel(ox, oy));
          break;
        }
      }
      // Next to another ball or a cover the mix is not of ball and cloth.
      if (!inner || !onCloth(outer)) continue;
      const Colour contrast = *inner - outer;
      const double contrast2 = dot(contrast, contrast);
      if (contrast2 < 144) continue;
      const Colour seen = colourOf(pixel(x, y)) - outer;
      const double alpha = dot(seen, contrast) / contrast2;
      const Colour off{seen.r - alpha * contrast.r, seen.g - alpha * contrast.g,
                       seen.b - alpha * contrast.b};
      if (dot(off, off) > std::max(36.0, 0.04 * contrast2)) continue;
      if (alpha <= 0.02 || alpha >= 0.98) continue;
      const EdgeOffset edge = edgeOffsetOfCoverage(alpha, nx, ny);
      // A disc covers a little less of the pixel than its tangent does: the arc's sag.
      const double sag = edge.chord * edge.chord / (24 * r);
      points.push_back({nx, ny, d + edge.t + sag, edge.chord * edge.chord, true});
    }
  }
  if (points.size() < 12) return false;
  std::vector<double> residuals;
  residuals.reserve(points.size());
  std::optional<CircleStep> step;
  for (int round = 0; round < 3; ++round) {
    step = solveCircle(points);
    if (!step) return false;
    // Robust: drop the points far off the circle (a neighbour, a band's end at the edge).
    residuals.clear();
    for (const EdgePoint& p : points) {
      residuals.push_back(std::abs(p.radius - (step->r + step->dx * p.nx + step->dy * p.ny)));
    }
    std::vector<double> sorted = residuals;
    std::nth_element(sorted.begin(),
                     sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double cut = std::max(0.15, 3 * 1.4826 * sorted[sorted.size() / 2]);
    for (std::size_t i = 0; i < points.size(); ++i) points[i].inlier = residuals[i] < cut;
  }
  step = solveCircle(points);
  if (!step || !std::isfinite(step->dx) || !std::isfinite(step->dy) || !(step->r > 0)) {
    return false;
  }
  ball = FoundBall{{cx + step->dx, cy + step->dy}, 2 * step->r};
  if (!last) return true;
  // Whole and round: edge points all round the circle, close to it.
  std::array<bool, sectors> seen{};
  double sum = 0;
  double weights = 0;
  for (const EdgePoint& p : points) {
    if (!p.inlier) continue;
    const double e = p.radius - (step->r + step->dx * p.nx + step->dy * p.ny);
    sum += p.weight * e * e;
    weights += p.weight;
    const double angle = std::atan2(p.ny, p.nx) + 3.14159265358979;
    const int sector =
        std::clamp(static_cast<int>(angle / (2 * 3.14159265358979) * sectors), 0, sectors - 1);
    seen[static_cast<std::size_t>(sector)] = true;
  }
  int gap = 0;
  int widest = 0;
  for (int i = 0; i < 2 * sectors; ++i) {  // twice round: a gap may span the start
    gap = seen[static_cast<std::size_t>(i % sectors)] ? 0 : gap + 1;
    widest = std::max(widest, gap);
  }
  return widest <= widestGap && weights > 0 && std::sqrt(sum / weights) <= maxResidual;
}

bool Finder::whole(const FoundBall& ball) const {
  const double r = ball.diameter / 2;
  const PixelRect& a = image_.area;
  constexpr double slack = 0.3;  // the fit's own uncertainty, and a ball just touching the edge
  return ball.centre.x - r >= a.x - 0.5 - slack && ball.centre.y - r >= a.y - 0.5 - slack &&
         ball.centre.x + r <= a.x + a.width - 0.5 + slack &&
         ball.centre.y + r <= a.y + a.height - 0.5 + slack;
}

std::optional<FoundBall> Finder::fit(PrecisePoint rough) const {
  std::optional<FoundBall> ball = coarseCircle(rough);
  if (!ball) return std::nullopt;
  std::vector<EdgePoint> points;
  points.reserve(static_cast<std::size_t>(12 * diameter_) + 16);
  constexpr int passes = 3;
  for (int pass = 0; pass < passes; ++pass) {
    if (std::abs(ball->diameter - diameter_) > 2 + 0.1 * diameter_) return std::nullopt;
    if (!refine(*ball, points, pass == passes - 1)) return std::nullopt;
  }
  if (std::abs(ball->diameter - diameter_) > 1.5 + 0.05 * diameter_) return std::nullopt;
  if (!whole(*ball)) return std::nullopt;
  return ball;
}

bool usable(const ScreenImage& image, double diameterHint) {
  const PixelRect& a = image.area;
  return a.width > 0 && a.height > 0 &&
         image.pixels.size() ==
             static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) &&
         std::isfinite(diameterHint) && diameterHint >= 4 && diameterHint <= 400;
}

/// The commonest colour, counted in bins of 16 levels a channel over a sample of about 1024
/// pixels, then averaged over the samples in its bin; the threshold follows its grain.
Cloth clothOf(const ScreenImage& image) {
  const std::size_t count = image.pixels.size();
  const std::size_t stride = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::sqrt(static_cast<double>(count) / 1024.0)));
  // Rows and columns both sparse: every stride-th pixel of every stride-th row.
  const std::size_t width = static_cast<std::size_t>(image.area.width);
  const std::size_t height = static_cast<std::size_t>(image.area.height);
  std::array<int, 4096> bins{};
  auto binOf = [](Rgb c) { return ((c >> 12) & 0xF00) | ((c >> 8) & 0xF0) | ((c >> 4) & 0xF); };
  for (std::size_t y = 0; y < height; y += stride) {
    for (std::size_t x = 0; x < width; x += stride) ++bins[binOf(image.pixels[y * width + x])];
  }
  const std::size_t mode =
      static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  Colour sum;
  double n = 0;
  for (std::size_t y = 0; y < height; y += stride) {
    for (std::size_t x = 0; x < width; x += stride) {
      const Rgb c = image.pixels[y * width + x];
      if (binOf(c) != mode) continue;
      const Colour v = colourOf(c);
      sum = {sum.r + v.r, sum.g + v.g, sum.b + v.b};
      n += 1;
    }
  }
  const Colour mean{sum.r / n, sum.g / n, sum.b / n};
  // The cloth's own grain: the median distance from that colour, counted in whole levels
  // (most of the image is cloth, so balls close to its colour do not move the median).
  std::array<int, 443> distances{};
  double total = 0;
  for (std::size_t y = 0; y < height; y += stride) {
    for (std::size_t x = 0; x < width; x += stride) {
      const Colour d = colourOf(image.pixels[y * width + x]) - mean;
      ++distances[static_cast<std::size_t>(std::sqrt(dot(d, d)))];
      total += 1;
    }
  }
  double median = 0;
  for (double below = 0; median < 442; ++median) {
    below += distances[static_cast<std::size_t>(median)];
    if (below >= total / 2) break;
  }
  const double threshold = std::max(10.0, 3 * median + 6);
  return {mean, threshold * threshold};
}

/// Two answers for one ball that agree: the same place and size to a fraction of a pixel.
bool agree(const FoundBall& a, const FoundBall& b) {
  return distance(a.centre.x - b.centre.x, a.centre.y - b.centre.y) < 0.5 &&
         std::abs(a.diameter - b.diameter) < 0.6;
}

/// What a disc looks like inside: how light it is and how much of it has colour.
struct DiscLook {
  double lightness = 0;      ///< the mean of the darkest channel, levels
  double colouredShare = 0;  ///< of the whole disc
  double colouredRim = 0;    ///< of a ring just inside the rim
  double lightShare = 0;     ///< white to grey
};

bool coloured(Rgb c) {
  const int low = std::min({redOf(c), greenOf(c), blueOf(c)});
  const int high = std::max({redOf(c), greenOf(c), blueOf(c)});
  return high - low > 60 && high > 70;
}

DiscLook lookOf(const ScreenImage& image, const FoundBall& ball) {
  const double r = ball.diameter / 2;
  DiscLook look;
  double inside = 0;
  // Rings of samples, about a pixel apart along each: the outermost well inside the rim.
  const double outer = std::max(0.8 * r, std::min(0.93 * r, r - 1.2));
  for (const double share : {0.0, 0.3, 0.55, 0.75, 1.0}) {
    const double ring = share * outer;
    const int count = std::max(1, static_cast<int>(2 * 3.14159265358979 * ring));
    int ringColoured = 0;
    for (int k = 0; k < count; ++k) {
      const double angle = 2 * 3.14159265358979 * k / count;
      const int x = nearestPixel(ball.centre.x + ring * std::cos(angle));
      const int y = nearestPixel(ball.centre.y + ring * std::sin(angle));
      if (!image.contains(x, y)) continue;
      const Rgb c = image.at(x, y);
      const int low = std::min({redOf(c), greenOf(c), blueOf(c)});
      const int high = std::max({redOf(c), greenOf(c), blueOf(c)});
      look.lightness += low;
      look.lightShare += low >= 110 && high - low <= 60 ? 1 : 0;
      const bool hasColour = coloured(c);
      look.colouredShare += hasColour ? 1 : 0;
      ringColoured += hasColour ? 1 : 0;
      inside += 1;
    }
    if (share == 1.0) look.colouredRim = static_cast<double>(ringColoured) / count;
  }
  if (inside > 0) {
    look.lightness /= inside;
    look.colouredShare /= inside;
    look.lightShare /= inside;
  }
  return look;
}

/// A cue ball's look: white to grey all over, whatever its shading and spots; a cue over one
/// side of it may add a little colour, a striped ball's band a ring of it.
bool cueLike(const DiscLook& look) {
  return look.lightShare >= 0.5 && look.colouredShare <= 0.2 && look.colouredRim <= 0.35;
}

}  // namespace

std::optional<FoundBall> findBall(const ScreenImage& image, PrecisePoint near,
                                  double diameterHint) {
  if (!usable(image, diameterHint) || !std::isfinite(near.x) || !std::isfinite(near.y)) {
    return std::nullopt;
  }
  const Finder finder(image, clothOf(image), diameterHint);
  std::optional<FoundBall> exact;
  if (const std::optional<PrecisePoint> seed = finder.seedNear(near)) {
    if (const std::optional<PrecisePoint> rough = finder.roughCentre(*seed)) {
      exact = finder.fit(*rough);
    }
  }
  // The rim fit finds what the anti-aliased fit cannot (shading, shadows, blur, stair-stepped
  // rims); where both find the ball, the anti-aliased fit is the finer.
  const bool underNear = finder.markedAt(near);
  const std::optional<FoundBall> rim =
      findBallByRim(image, near, diameterHint, 1.5 * diameterHint, underNear);
  if (exact && rim && agree(*exact, *rim)) return exact;
  if (rim) return rim;
  // Found by its anti-aliased edge alone (on cloth close to its colour, say): only if its rim,
  // looked at more closely, agrees and its size is the calibration's.
  if (exact && std::abs(exact->diameter - diameterHint) <= 1.0 + 0.04 * diameterHint &&
      rimAgrees(image, *exact, diameterHint)) {
    return exact;
  }
  return std::nullopt;
}

std::optional<FoundBall> findCueBall(const ScreenImage& image, double diameterHint) {
  if (!usable(image, diameterHint)) return std::nullopt;
  const Finder finder(image, clothOf(image), diameterHint);
  const int step = std::max(2, static_cast<int>(diameterHint / 3));
  const PixelRect& a = image.area;
  // Each light blob looked at once: the rough centres already seen. The centre is that of the
  // light pixels alone, so a touching ball does not pull it off the cue ball, and on a striped
  // ball it settles in a white cap, beside the band.
  std::vector<PrecisePoint> seen;
  struct Candidate {
    FoundBall ball;
    DiscLook look;
  };
  std::vector<Candidate> candidates;
  // A table shows a few light blobs: the cue ball, the caps of the striped balls, the number
  // circles. Far more of them, or more than a few balls without colour, is a light window or a
  // pattern over the table: the search gives up there rather than search it all.
  constexpr int kMostBlobs = 96;
  constexpr int kMostFits = 12;
  constexpr int kMostCueLike = 3;
  int blobs = 0;
  int fits = 0;
  for (int y = a.y + step / 2; y < a.y + a.height; y += step) {
    const Rgb* row = image.pixels.data() + static_cast<std::size_t>(y - a.y) * a.width;
    for (int x = a.x + step / 2; x < a.x + a.width; x += step) {
      if (!Finder::white(row[x - a.x])) continue;
      const auto near = [&](PrecisePoint p) {
        return distance(p.x - x, p.y - y) < 0.45 * diameterHint;
      };
      if (std::any_of(seen.begin(), seen.end(), near)) continue;
      if (++blobs > kMostBlobs) return std::nullopt;
      const PrecisePoint rough =
          finder.roughCentre({static_cast<double>(x), static_cast<double>(y)}, true)
              .value_or(PrecisePoint{static_cast<double>(x), static_cast<double>(y)});
      const auto same = [&](PrecisePoint p) {
        return distance(p.x - rough.x, p.y - rough.y) < 0.25 * diameterHint;
      };
      const bool before = std::any_of(seen.begin(), seen.end(), same);
      seen.push_back(rough);
      if (before) continue;
      if (++fits > kMostFits) return std::nullopt;
      std::optional<FoundBall> ball = fitRimAround(image, rough, diameterHint);
      if (!ball) continue;
      seen.push_back(ball->centre);
      const auto again = [&](const Candidate& c) { return agree(c.ball, *ball); };
      if (std::any_of(candidates.begin(), candidates.end(), again)) continue;
      const DiscLook look = lookOf(image, *ball);
      if (!cueLike(look)) continue;
      // On an anti-aliased flat disc the edge fit is the finer.
      if (const std::optional<FoundBall> exact = finder.fit(ball->centre)) {
        if (agree(*exact, *ball)) ball = exact;
      }
      candidates.push_back({*ball, look});
      if (static_cast<int>(candidates.size()) > kMostCueLike) return std::nullopt;
    }
  }
  if (candidates.empty()) return std::nullopt;
  // The lightest; none when another is about as light: neither is known to be the cue ball.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& p, const Candidate& q) {
    return p.look.lightness > q.look.lightness;
  });
  if (candidates.size() > 1 && candidates[1].look.lightness > candidates[0].look.lightness - 25) {
    return std::nullopt;
  }
  return candidates.front().ball;
}

}  // namespace caromin
