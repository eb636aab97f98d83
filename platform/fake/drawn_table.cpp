/*
 * Renders a DrawnTable pixel by pixel. Each pixel starts as background, rail or cushion by how far
 * it lies outside the cloth rectangle. It is then blended with cloth by the fraction the cloth
 * covers, and darkened towards pocket black for each pocket circle it touches. Balls follow, as
 * flat discs or through drawBallsOver's anti-aliased drawing, then the covers. pointedEdges gives
 * the rows and columns just beyond the cloth, for comparing with what the table finder reports.
 */
#include "platform/fake/drawn_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace caromin {

namespace {

constexpr Rgb kPocket = 0x060606;

// Per-channel linear blend, rounded to nearest: alpha 0 keeps `under`, alpha 1 gives `over`.
Rgb mix(Rgb under, Rgb over, double alpha) {
  auto channel = [&](int u, int o) {
    return static_cast<int>(std::lround(u * (1 - alpha) + o * alpha));
  };
  return packRgb(channel(redOf(under), redOf(over)), channel(greenOf(under), greenOf(over)),
                 channel(blueOf(under), blueOf(over)));
}

/// How much of the pixel interval around `centre` lies in [from, to].
double overlap(double centre, double from, double to) {
  // The pixel spans centre±0.5; with centre 10 and `from` 10.3 the covered part is 10.5-10.3 =
  // 0.2.
  return std::clamp(std::min(centre + 0.5, to) - std::max(centre - 0.5, from), 0.0, 1.0);
}

}  // namespace

ScreenImage drawTable(const DrawnTable& t) {
  ScreenImage image;
  image.area = t.area;
  image.pixels.assign(static_cast<std::size_t>(std::max(0, t.area.width)) *
                          static_cast<std::size_t>(std::max(0, t.area.height)),
                      t.background);
  // The middle pockets sit at the horizontal midpoint of the cloth, on the top and bottom edges.
  const double middle = (t.left + t.right) / 2;
  const double r = t.pocketDiameter / 2;
  const std::array<std::array<double, 2>, 6> pockets{{{t.left, t.top},
                                                      {middle, t.top},
                                                      {t.right, t.top},
                                                      {t.left, t.bottom},
                                                      {middle, t.bottom},
                                                      {t.right, t.bottom}}};
  for (int y = t.area.y; y < t.area.y + t.area.height; ++y) {
    for (int x = t.area.x; x < t.area.x + t.area.width; ++x) {
      // The largest distance past any edge, zero or negative on the cloth. With the defaults 14
      // and 30, up to 14 is cushion, up to 44 rail, beyond that background; on-cloth pixels get
      // cushion here and the cloth mix then covers them.
      const double outside = std::max({t.left - x, x - t.right, t.top - y, y - t.bottom});
      Rgb c = outside <= t.cushionWidth                 ? t.cushion
              : outside <= t.cushionWidth + t.railWidth ? t.rail
                                                        : t.background;
      // The split uses the pixel centre, so a pixel centred exactly on `middle` keeps the main
      // cloth.
      const Rgb cloth = t.rightHalfCloth && x > middle ? *t.rightHalfCloth : t.cloth;
      const double covered =
          t.antiAliased ? overlap(x, t.left, t.right) * overlap(y, t.top, t.bottom)
                        : (x >= t.left && x <= t.right && y >= t.top && y <= t.bottom ? 1.0 : 0.0);
      if (covered > 0) c = mix(c, cloth, covered);
      for (const auto& p : pockets) {
        // Pockets more than a pixel beyond their radius are skipped, since no sample of this pixel
        // can fall inside.
        if (std::hypot(x - p[0], y - p[1]) > r + 1) continue;
        double hole = 0;
        if (t.antiAliased) {
          constexpr int grid = 8;
          for (int j = 0; j < grid; ++j) {
            for (int i = 0; i < grid; ++i) {
              const double sx = x - 0.5 + (i + 0.5) / grid;
              const double sy = y - 0.5 + (j + 0.5) / grid;
              // An 8x8 grid, so each sample inside the hole adds 1/64.
              if (std::hypot(sx - p[0], sy - p[1]) <= r) hole += 1.0 / (grid * grid);
            }
          }
        } else {
          hole = std::hypot(x - p[0], y - p[1]) <= r ? 1.0 : 0.0;
        }
        // Each pocket blends over the result so far, so where two pocket circles overlap a pixel
        // it darkens twice.
        if (hole > 0) c = mix(c, kPocket, hole);
      }
      image.pixels[static_cast<std::size_t>(y - t.area.y) * t.area.width + (x - t.area.x)] = c;
    }
  }
  if (t.crispBalls) {
    for (const DrawnBall& ball : t.balls) {
      // A cue ball is white whatever its `colour` field holds; other balls are flat discs of their
      // colour, with no stripe or number.
      const Rgb colour = ball.style == BallStyle::cue ? pool_colours::white : ball.colour;
      const double radius = ball.diameter / 2;
      for (int y = std::max(t.area.y, static_cast<int>(std::floor(ball.y - radius)));
           y <=
           std::min(t.area.y + t.area.height - 1, static_cast<int>(std::ceil(ball.y + radius)));
           ++y) {
        for (int x = std::max(t.area.x, static_cast<int>(std::floor(ball.x - radius)));
             x <=
             std::min(t.area.x + t.area.width - 1, static_cast<int>(std::ceil(ball.x + radius)));
             ++x) {
          // A pixel takes the ball's colour only when its centre lies within the radius.
          if (std::hypot(x - ball.x, y - ball.y) <= radius)
            image.pixels[static_cast<std::size_t>(y - t.area.y) * t.area.width + (x - t.area.x)] =
                colour;
        }
      }
    }
  } else {
    drawBallsOver(image, t.balls);
  }
  // Covers go last, clipped to the area with half-open edges, over balls and pockets alike.
  for (const DrawnCover& cover : t.covers) {
    for (int y = std::max(t.area.y, cover.rect.y);
         y < std::min(t.area.y + t.area.height, cover.rect.y + cover.rect.height); ++y) {
      for (int x = std::max(t.area.x, cover.rect.x);
           x < std::min(t.area.x + t.area.width, cover.rect.x + cover.rect.width); ++x) {
        image.pixels[static_cast<std::size_t>(y - t.area.y) * t.area.width + (x - t.area.x)] =
            cover.colour;
      }
    }
  }
  return image;
}

PointedEdges pointedEdges(const DrawnTable& t) {
  // The first pixel beyond each edge whose centre lies off the cloth.
  return {static_cast<int>(std::ceil(t.top)) - 1, static_cast<int>(std::floor(t.bottom)) + 1,
          static_cast<int>(std::ceil(t.left)) - 1, static_cast<int>(std::floor(t.right)) + 1};
}

}  // namespace caromin
