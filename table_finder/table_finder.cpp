#include "table_finder/table_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shot/ball_finder.h"
#include "shot/colour_vector.h"

namespace caromin {

namespace {

/// Pixels in a row that end a walk over the cloth: shorter runs are the anti-aliased edge of a
/// ball or the cloth's grain.
constexpr int kCushionRun = 4;
/// The fewest pixels across a cloth.
constexpr int kSmallestTable = 48;
/// Lines walked per side once the table's extent is roughly known.
constexpr int kLinesPerSide = 48;
/// Fewer inliers than this share of the lines that saw an edge: too much of the side is hidden.
constexpr double kLeastInliers = 0.6;
/// This many neighbouring lines ending at the same place inside the cloth: a window's edge.
constexpr int kCoverRun = 4;

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

/// One walk outwards from the pointer: pixel (x0 + t*dx, y0 + t*dy) for t = 0, 1, ...
struct Line {
  int x0 = 0, y0 = 0, dx = 0, dy = 0;
};

enum class WalkEnd { edge, startOffCloth, leftImage };

struct Walk {
  WalkEnd end = WalkEnd::leftImage;
  int step = 0;       ///< the first of kCushionRun pixels off the cloth
  double edge = NAN;  ///< the refined edge along the line (in steps), NaN when unusable
  Colour cushion;     ///< the colour just beyond the edge
};

class TableSearch {
 public:
  TableSearch(const ScreenImage& image, Colour cloth, double limit)
      : image_(image), cloth_(cloth), limit2_(limit * limit) {}

  bool clothAt(int x, int y) const {
    const Colour d = colourOf(image_.at(x, y)) - cloth_;
    return dot(d, d) <= limit2_;
  }

  Walk walk(const Line& line) const {
    Walk w;
    if (!clothAt(line.x0, line.y0)) {
      w.end = WalkEnd::startOffCloth;
      return w;
    }
    int run = 0;
    for (int t = 1;; ++t) {
      const int x = line.x0 + t * line.dx;
      const int y = line.y0 + t * line.dy;
      if (!image_.contains(x, y)) return w;
      if (clothAt(x, y)) {
        run = 0;
        continue;
      }
      if (++run == kCushionRun) {
        w.end = WalkEnd::edge;
        w.step = t - kCushionRun + 1;
        refine(line, w);
        return w;
      }
    }
  }

  /// How far the colour `colour` goes on along the line from step `from`, up to `most` pixels.
  int runOf(const Line& line, int from, Colour colour, int most) const {
    int n = 0;
    for (int t = from; n < most; ++t, ++n) {
      const int x = line.x0 + t * line.dx;
      const int y = line.y0 + t * line.dy;
      if (!image_.contains(x, y)) break;
      const Colour d = colourOf(image_.at(x, y)) - colour;
      if (dot(d, d) > limit2_) break;
    }
    return n;
  }

 private:
  Colour at(const Line& line, int t) const {
    return colourOf(image_.at(line.x0 + t * line.dx, line.y0 + t * line.dy));
  }

  /// The edge to a fraction of a pixel. Four pixels around the first one off the cloth hold the
  /// anti-aliased transition wherever the threshold put it; each pixel's share of cushion is how
  /// far its colour lies from the cloth's towards the cushion's. The cloth ends where the
  /// window's cloth shares, added up from the window's inner end, run out; the first cushion
  /// pixel's centre lies half a pixel beyond.
  void refine(const Line& line, Walk& w) const {
    const int s = w.step;
    if (s < 2) return;
    const Colour c1 = at(line, s + 2);
    const Colour c2 = at(line, s + 3);
    w.cushion = {(c1.r + c2.r) / 2, (c1.g + c2.g) / 2, (c1.b + c2.b) / 2};
    const Colour span = w.cushion - cloth_;
    const double span2 = dot(span, span);
    if (span2 <= limit2_) return;
    double cloth = 0;
    for (int t = s - 2; t <= s + 1; ++t) {
      const double share = std::clamp(dot(at(line, t) - cloth_, span) / span2, 0.0, 1.0);
      cloth += 1 - share;
    }
    const double boundary = s - 2.5 + cloth;
    w.edge = boundary + 0.5;
  }

  const ScreenImage& image_;
  Colour cloth_;
  double limit2_;
};

/// The cloth's colour from the pixels around the pointer (the median of each channel) and how
/// far a pixel may stray from it and still be cloth. None when the patch is not one plain
/// colour, or lies partly outside the image.
struct ClothColour {
  Colour colour;
  double limit = 0;
};

std::optional<ClothColour> clothUnder(const ScreenImage& image, int px, int py) {
  constexpr int half = 3;
  std::vector<double> r, g, b;
  for (int y = py - half; y <= py + half; ++y) {
    for (int x = px - half; x <= px + half; ++x) {
      if (!image.contains(x, y)) return std::nullopt;
      const Colour c = colourOf(image.at(x, y));
      r.push_back(c.r);
      g.push_back(c.g);
      b.push_back(c.b);
    }
  }
  const Colour mid{median(r), median(g), median(b)};
  std::vector<double> spread;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const Colour d = Colour{r[i], g[i], b[i]} - mid;
    spread.push_back(std::sqrt(dot(d, d)));
  }
  const double grain = median(spread);
  // A cloth is plain up close: a patch as varied as this is a picture or noise.
  if (grain > 12) return std::nullopt;
  const double limit = std::max(28.0, 4 * grain + 12);
  for (double d : spread) {
    if (d > limit) return std::nullopt;
  }
  return ClothColour{mid, limit};
}

/// One side of the table as the lines walked towards it see it.
struct Side {
  std::optional<TableRefusal> refusal;
  double edge = 0;                ///< steps from the pointer to the edge
  int roughStep = 0;              ///< the median first step off the cloth
  Colour cushion;                 ///< the median colour just beyond the edge
  std::vector<Line> inlierLines;  ///< the lines that stopped at the side's edge
};

/// Walks from the pointer along `lines` towards one side and settles that side's edge along
/// the lines (in steps from the pointer), or the reason it cannot be settled.
Side settleSide(const TableSearch& search, const std::vector<Line>& lines, bool lookForCover) {
  Side side;
  std::vector<Walk> walks;
  walks.reserve(lines.size());
  int outside = 0;
  int ended = 0;
  std::vector<double> steps;
  for (const Line& line : lines) {
    walks.push_back(search.walk(line));
    if (walks.back().end == WalkEnd::leftImage) ++outside;
    if (walks.back().end == WalkEnd::edge) {
      ++ended;
      steps.push_back(walks.back().step);
    }
  }
  if (outside * 2 >= static_cast<int>(lines.size()) || ended == 0) {
    side.refusal = outside > 0 ? TableRefusal::cutByImageEdge : TableRefusal::noCloth;
    return side;
  }
  const double middle = median(steps);
  // A window's edge: neighbouring lines over a good part of the side that all stop at the same
  // pixel well inside the cloth (a ball's outline is round, and small beside the side).
  if (lookForCover) {
    auto across = [](const Line& l) { return l.dx != 0 ? l.y0 : l.x0; };
    const int sideSpan = std::abs(across(lines.back()) - across(lines.front()));
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < walks.size(); ++i) {
      const bool inside = walks[i].end == WalkEnd::edge && walks[i].step < middle - 2;
      if (!inside) {
        runStart = i + 1;
        continue;
      }
      if (walks[i].step != walks[runStart].step) runStart = i;
      const int along = std::abs(across(lines[i]) - across(lines[runStart]));
      if (i - runStart + 1 >= kCoverRun && along * 12 >= sideSpan) {
        side.refusal = TableRefusal::covered;
        return side;
      }
    }
  }
  std::vector<double> edges;
  int inliers = 0;
  std::vector<double> red, green, blue;
  for (std::size_t i = 0; i < walks.size(); ++i) {
    const Walk& w = walks[i];
    if (w.end != WalkEnd::edge || std::abs(w.step - middle) > 1) continue;
    ++inliers;
    side.inlierLines.push_back(lines[i]);
    if (std::isnan(w.edge)) continue;
    edges.push_back(w.edge);
    red.push_back(w.cushion.r);
    green.push_back(w.cushion.g);
    blue.push_back(w.cushion.b);
  }
  if ((lookForCover && inliers < kLeastInliers * ended) || edges.empty()) {
    side.refusal = TableRefusal::covered;
    return side;
  }
  // The mean of the lines' edges, leaving out the few a ball or a pocket's rim reaches into.
  const double typical = median(edges);
  double sum = 0;
  int near = 0;
  for (double e : edges) {
    if (std::abs(e - typical) > 0.25) continue;
    sum += e;
    ++near;
  }
  side.edge = sum / near;
  side.roughStep = static_cast<int>(middle);
  side.cushion = {median(red), median(green), median(blue)};
  return side;
}

/// Lines from the pointer's row or column, shifted across it to `count` evenly spaced places
/// between `from` and `to`.
std::vector<Line> linesAcross(int x0, int y0, int dx, int dy, int from, int to, int count) {
  std::vector<Line> lines;
  for (int k = 0; k < count; ++k) {
    const int at = count == 1 ? from : from + (to - from) * k / (count - 1);
    if (dx != 0) {
      lines.push_back({x0, at, dx, 0});
    } else {
      lines.push_back({at, y0, 0, dy});
    }
  }
  return lines;
}

int wholePixel(double v) {
  return static_cast<int>(std::lround(v));
}

/// The square of five ball widths around `centre`, cut to the cloth `inner`: mostly cloth, as
/// the ball finder wants, and small whatever the size of the table.
ScreenImage around(const ScreenImage& image, PixelRect inner, PrecisePoint centre,
                   double diameter) {
  const int half = static_cast<int>(2.5 * diameter) + 1;
  const int x0 = std::max(inner.x, wholePixel(centre.x) - half);
  const int y0 = std::max(inner.y, wholePixel(centre.y) - half);
  const int x1 = std::min(inner.x + inner.width, wholePixel(centre.x) + half + 1);
  const int y1 = std::min(inner.y + inner.height, wholePixel(centre.y) + half + 1);
  ScreenImage square;
  square.area = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  square.pixels.reserve(static_cast<std::size_t>(square.area.width) * square.area.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) square.pixels.push_back(image.at(x, y));
  }
  return square;
}

/// A ball drawn without smoothing, whose step of an edge the ball finder's fit does not take:
/// the diameter of the disc of pixels off the cloth around `centre` from its area, when they
/// make a round disc on its own within a square a ball and a bit wide each way (not a pocket's
/// mouth, which reaches the cushion, nor two balls touching).
std::optional<double> crispDisc(const TableSearch& search, PixelRect inner, PrecisePoint centre,
                                int length) {
  const int half = length + 2;
  const int cx = wholePixel(centre.x), cy = wholePixel(centre.y);
  if (cx - half < inner.x || cy - half < inner.y || cx + half >= inner.x + inner.width ||
      cy + half >= inner.y + inner.height)
    return std::nullopt;
  int area = 0, left = cx, right = cx, top = cy, bottom = cy;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      if (search.clothAt(x, y)) continue;
      if (x == cx - half || x == cx + half || y == cy - half || y == cy + half) return std::nullopt;
      ++area;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  constexpr double kPi = 3.14159265358979323846;
  const double d = std::sqrt(4.0 * area / kPi);
  if (d < 4 || std::abs(right - left + 1 - d) > 1.5 || std::abs(bottom - top + 1 - d) > 1.5)
    return std::nullopt;
  return d;
}

/// The diameter of the balls on the cloth `inner` (whole pixels, all cloth but for the balls):
/// a rough size from the longest run of ball pixels along every few rows (white runs first, the
/// cue ball), then the ball finder's fit.
std::optional<double> ballDiameter(const ScreenImage& image, const TableSearch& search,
                                   PixelRect inner) {
  if (inner.width < 8 || inner.height < 8) return std::nullopt;
  const int longest = inner.height / 4;
  const int rowStep = std::max(1, inner.height / 200);
  auto whiteAt = [&](int x, int y) {
    const Rgb c = image.at(x, y);
    const int hi = std::max({redOf(c), greenOf(c), blueOf(c)});
    const int lo = std::min({redOf(c), greenOf(c), blueOf(c)});
    return lo >= 190 && hi - lo <= 40;
  };
  struct Run {
    int length;
    PrecisePoint centre;
  };
  int bestWhite = 0;
  PrecisePoint whiteCentre;
  std::vector<Run> runs;  // each row's longest run of ball pixels
  for (int y = inner.y; y < inner.y + inner.height; y += rowStep) {
    int run = 0, white = 0;
    Run rowBest{0, {}};
    for (int x = inner.x; x <= inner.x + inner.width; ++x) {
      const bool inside = x < inner.x + inner.width;
      if (inside && !search.clothAt(x, y)) {
        ++run;
        white = whiteAt(x, y) ? white + 1 : 0;
        if (white > bestWhite && white <= longest) {
          bestWhite = white;
          whiteCentre = {x - white / 2.0 + 0.5, static_cast<double>(y)};
        }
        continue;
      }
      if (run > rowBest.length && run <= longest) {
        rowBest = {run, {x - run / 2.0 - 0.5, static_cast<double>(y)}};
      }
      run = 0;
      white = 0;
    }
    if (rowBest.length >= 4) runs.push_back(rowBest);
  }
  if (runs.empty()) return std::nullopt;
  if (bestWhite >= 4) {
    const double hint = bestWhite + 1.0;
    if (const auto cue = findCueBall(around(image, inner, whiteCentre, hint), hint)) {
      return cue->diameter;
    }
  }
  // No cue ball: the balls of the longest runs, each of which may also be two balls touching
  // or a pocket's mouth, which the fit does not take for a ball of that size.
  std::sort(runs.begin(), runs.end(),
            [](const Run& p, const Run& q) { return p.length > q.length; });
  std::vector<PrecisePoint> tried;
  for (const Run& run : runs) {
    if (tried.size() >= 6) break;
    const auto near = [&](PrecisePoint p) {
      return std::hypot(p.x - run.centre.x, p.y - run.centre.y) < run.length;
    };
    if (std::any_of(tried.begin(), tried.end(), near)) continue;
    tried.push_back(run.centre);
    for (double hint : {static_cast<double>(run.length), run.length / 2.0}) {
      if (hint < 4) break;
      const auto ball = findBall(around(image, inner, run.centre, hint), run.centre, hint);
      if (ball && std::abs(ball->diameter - hint) <= 0.25 * hint + 2) return ball->diameter;
    }
  }
  // No fit took any of them: balls drawn without smoothing, measured by their area; a dozen
  // tries at most, each on another place and no wider than an eighth of the cloth's height (a
  // ball is about a twentieth), so that the work stays bounded.
  std::vector<PrecisePoint> measured;
  for (const Run& run : runs) {
    if (measured.size() >= 12) break;
    if (run.length > inner.height / 8) continue;
    const auto near = [&](PrecisePoint p) {
      return std::hypot(p.x - run.centre.x, p.y - run.centre.y) < run.length;
    };
    if (std::any_of(measured.begin(), measured.end(), near)) continue;
    measured.push_back(run.centre);
    if (const auto d = crispDisc(search, inner, run.centre, run.length)) return d;
  }
  return std::nullopt;
}

}  // namespace

std::variant<FoundTable, TableRefusal> findTable(const ScreenImage& image, PrecisePoint pointer) {
  const PixelRect& a = image.area;
  if (a.width <= 0 || a.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(a.width) * a.height ||
      !std::isfinite(pointer.x) || !std::isfinite(pointer.y) || std::abs(pointer.x) > 1e6 ||
      std::abs(pointer.y) > 1e6) {
    return TableRefusal::noCloth;
  }
  const int px = wholePixel(pointer.x);
  const int py = wholePixel(pointer.y);
  const std::optional<ClothColour> cloth = clothUnder(image, px, py);
  if (!cloth) return TableRefusal::noCloth;
  const TableSearch search(image, cloth->colour, cloth->limit);

  // The table's rough extent from a few lines close to the pointer, then the edges from lines
  // spread over most of each side, clear of the corner pockets.
  const int rows0 = std::max(a.y, py - 8), rows1 = std::min(a.y + a.height - 1, py + 8);
  const int cols0 = std::max(a.x, px - 8), cols1 = std::min(a.x + a.width - 1, px + 8);
  std::array<Side, 4> rough{settleSide(search, linesAcross(px, py, 0, -1, cols0, cols1, 9), false),
                            settleSide(search, linesAcross(px, py, 0, 1, cols0, cols1, 9), false),
                            settleSide(search, linesAcross(px, py, -1, 0, rows0, rows1, 9), false),
                            settleSide(search, linesAcross(px, py, 1, 0, rows0, rows1, 9), false)};
  for (const Side& s : rough) {
    if (s.refusal) return *s.refusal;
  }
  // Lines spread over most of each side of the extent [top, bottom] x [left, right], clear of
  // the corner pockets.
  const auto sidesWithin = [&](int top, int bottom, int left, int right, bool lookForCover) {
    const int insetY = (bottom - top) / 10 + 1, insetX = (right - left) / 10 + 1;
    return std::array<Side, 4>{
        settleSide(search, linesAcross(px, py, 0, -1, left + insetX, right - insetX, kLinesPerSide),
                   lookForCover),
        settleSide(search, linesAcross(px, py, 0, 1, left + insetX, right - insetX, kLinesPerSide),
                   lookForCover),
        settleSide(search, linesAcross(px, py, -1, 0, top + insetY, bottom - insetY, kLinesPerSide),
                   lookForCover),
        settleSide(search, linesAcross(px, py, 1, 0, top + insetY, bottom - insetY, kLinesPerSide),
                   lookForCover)};
  };
  // A ball near the pointer may stop the first few lines short; lines spread over that extent
  // give the table's whole extent, and lines spread over the whole extent give the edges.
  const std::array<Side, 4> spread =
      sidesWithin(py - rough[0].roughStep, py + rough[1].roughStep, px - rough[2].roughStep,
                  px + rough[3].roughStep, false);
  for (const Side& s : spread) {
    if (s.refusal) return *s.refusal;
  }
  // A cloth is a large oblong; anything smaller or thinner under the pointer (a ball, a
  // cushion, a strip of a window) is not one.
  const int width = spread[2].roughStep + spread[3].roughStep;
  const int height = spread[0].roughStep + spread[1].roughStep;
  if (width < kSmallestTable || height < kSmallestTable || width > 4 * height ||
      height > 4 * width) {
    return TableRefusal::noCloth;
  }
  const std::array<Side, 4> sides =
      sidesWithin(py - spread[0].roughStep, py + spread[1].roughStep, px - spread[2].roughStep,
                  px + spread[3].roughStep, true);
  for (const Side& s : sides) {
    if (s.refusal) return *s.refusal;
  }

  FoundTable found;
  found.edges = {py - sides[0].edge, py + sides[1].edge, px - sides[2].edge, px + sides[3].edge};
  const double spanY = found.edges.bottom - found.edges.top;
  const double spanX = found.edges.right - found.edges.left;

  // Beyond a cushion lie the rails and the screen around the table; a colour going on beyond
  // an edge for half the table's width is more cloth, of another colour.
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const Side& s = sides[k];
    const int most = static_cast<int>((k < 2 ? spanY : spanX) / 2);
    int longest = 0;
    for (std::size_t i = 0; i < s.inlierLines.size() && i < 8; ++i) {
      longest = std::max(longest, search.runOf(s.inlierLines[i], s.roughStep + 1, s.cushion, most));
    }
    if (longest >= most) return TableRefusal::twoColouredCloth;
  }

  found.fields.top = wholePixel(found.edges.top);
  found.fields.bottom = wholePixel(found.edges.bottom);
  found.fields.left = wholePixel(found.edges.left);
  found.fields.right = wholePixel(found.edges.right);
  const PixelRect inner{found.fields.left + 2, found.fields.top + 2,
                        found.fields.right - found.fields.left - 3,
                        found.fields.bottom - found.fields.top - 3};
  found.diameter = ballDiameter(image, search, inner);
  if (found.diameter) found.fields.diameter = wholePixel(*found.diameter) - 1;
  return found;
}

}  // namespace caromin
