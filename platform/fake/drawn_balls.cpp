/*
 * Paints pool balls into a ScreenImage by supersampling. For each pixel near a ball, drawBall
 * samples points on a grid, asks lookAt for the ball's colour at each sample on the disc, and
 * blends the covered fraction over what the pixel already holds. poolBall builds a DrawnBall from
 * a pool number. drawBallsOver paints over an existing image, while drawBalls first fills a fresh
 * image with cloth, then paints the balls in order, then stamps the covers, so later balls and the
 * covers win.
 */
#include "platform/fake/drawn_balls.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace caromin {

namespace {

using Colour = std::array<double, 3>;

// Unpacks into doubles so shading and blending stay unrounded until packed.
Colour channels(Rgb c) {
  return {static_cast<double>(redOf(c)), static_cast<double>(greenOf(c)),
          static_cast<double>(blueOf(c))};
}

// Each channel is clamped to 0-255 and rounded to nearest, so arithmetic that drifts out of range
// still packs.
Rgb packed(const Colour& c) {
  auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return packRgb(channel(c[0]), channel(c[1]), channel(c[2]));
}

constexpr Rgb numberDisc = 0xF4F2EA;
constexpr Rgb numberInk = 0x1E1E1E;

/// The ball's colour at (dx, dy) from its centre, a point inside the disc.
Colour lookAt(const DrawnBall& ball, double dx, double dy) {
  const double radius = ball.diameter / 2;
  const double rho = std::hypot(dx, dy);
  Rgb base = ball.colour;
  if (ball.style == BallStyle::cue) base = pool_colours::white;
  // The band is |dy| < 0.28 of the diameter, i.e. the middle 56% of the height; with diameter 20,
  // rows from 5.6 px off centre are white.
  if (ball.style == BallStyle::striped && std::abs(dy) >= 0.28 * ball.diameter) {
    base = pool_colours::white;
  }
  // The number disc reaches 0.28 of the radius and its ink spot 0.12; at radius 10 that is 2.8 px
  // and 1.2 px.
  if (ball.numbered && ball.style != BallStyle::cue && rho < 0.28 * radius) {
    base = rho < 0.12 * radius ? numberInk : numberDisc;
  }
  Colour c = channels(base);
  // Mild shading: a little brighter in the middle, darker towards the rim.
  const double shade = 1.04 - 0.12 * (rho / radius) * (rho / radius);
  for (double& v : c) v = std::min(255.0, v * shade);
  // A small highlight up and to the left.
  const double highlightRadius = 0.18 * radius;
  // The highlight is centred 0.35r left and 0.4r above the centre (screen y grows downward); its
  // weight falls from 0.7 at the middle to 0 at 0.18r, pulling each channel towards 255.
  const double h = std::hypot(dx + 0.35 * radius, dy + 0.4 * radius);
  if (h < highlightRadius) {
    const double w = 0.7 * (1 - (h / highlightRadius) * (h / highlightRadius));
    for (double& v : c) v += (255 - v) * w;
  }
  return c;
}

/// Draws one ball over `image`: the pixel's coverage by the disc and the mean colour of the
/// covered part, sampled on a 16x16 grid on edge pixels and a 4x4 grid inside.
void drawBall(ScreenImage& image, const DrawnBall& ball) {
  const double radius = ball.diameter / 2;
  // Written as a negated test so that a NaN diameter is rejected too.
  if (!(radius > 0)) return;
  const PixelRect& a = image.area;
  // The box reaches one pixel past the disc and is clipped to the image, so every index below
  // stays in range.
  const int left = std::max(a.x, static_cast<int>(std::floor(ball.x - radius - 1)));
  const int right = std::min(a.x + a.width - 1, static_cast<int>(std::ceil(ball.x + radius + 1)));
  const int top = std::max(a.y, static_cast<int>(std::floor(ball.y - radius - 1)));
  const int bottom = std::min(a.y + a.height - 1, static_cast<int>(std::ceil(ball.y + radius + 1)));
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      const double dx = px - ball.x;
      const double dy = py - ball.y;
      // Distance from the ball's centre to the nearest point of the pixel square; when even that
      // is at or beyond the radius, no sample can land on the disc.
      const double nearX = std::max(0.0, std::abs(dx) - 0.5);
      const double nearY = std::max(0.0, std::abs(dy) - 0.5);
      if (std::hypot(nearX, nearY) >= radius) continue;
      // When the pixel's far corner is on the disc the whole pixel is covered, so a 4x4 grid only
      // averages colour; edge pixels need 16x16 to measure coverage.
      const bool inside = std::hypot(std::abs(dx) + 0.5, std::abs(dy) + 0.5) <= radius;
      const int grid = inside ? 4 : 16;
      Colour sum{0, 0, 0};
      int covered = 0;
      for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
          const double sx = dx - 0.5 + (i + 0.5) / grid;
          const double sy = dy - 0.5 + (j + 0.5) / grid;
          if (sx * sx + sy * sy > radius * radius) continue;
          const Colour c = lookAt(ball, sx, sy);
          for (int k = 0; k < 3; ++k) sum[k] += c[k];
          ++covered;
        }
      }
      if (covered == 0) continue;
      // sum/grid/grid equals alpha times the mean covered colour, so this is a plain over-blend;
      // 128 of 256 samples gives alpha 0.5.
      const double alpha = static_cast<double>(covered) / (grid * grid);
      const std::size_t index = static_cast<std::size_t>(py - a.y) * a.width + (px - a.x);
      const Colour under = channels(image.pixels[index]);
      Colour mixed;
      for (int k = 0; k < 3; ++k) mixed[k] = under[k] * (1 - alpha) + sum[k] / grid / grid;
      image.pixels[index] = packed(mixed);
    }
  }
}

}  // namespace

// Numbers 1-8 map to indices 0-7 and 9-15 wrap to the same ones: 9 gives index 0 (yellow), 8 gives
// 7 (black).
DrawnBall poolBall(int number, double x, double y, double diameter) {
  static constexpr std::array<Rgb, 8> colours = {
      pool_colours::yellow, pool_colours::blue,  pool_colours::red,    pool_colours::purple,
      pool_colours::orange, pool_colours::green, pool_colours::maroon, pool_colours::black};
  DrawnBall ball;
  ball.x = x;
  ball.y = y;
  ball.diameter = diameter;
  // Any number outside 1-15, 0 included, yields an unnumbered cue ball.
  if (number <= 0 || number > 15) {
    ball.style = BallStyle::cue;
    ball.colour = pool_colours::white;
    ball.numbered = false;
  } else {
    ball.style = number > 8 ? BallStyle::striped : BallStyle::plain;
    ball.colour = colours[static_cast<std::size_t>((number - 1) % 8)];
  }
  return ball;
}

void drawBallsOver(ScreenImage& image, const std::vector<DrawnBall>& balls) {
  for (const DrawnBall& ball : balls) drawBall(image, ball);
}

ScreenImage drawBalls(PixelRect area, Rgb cloth, const std::vector<DrawnBall>& balls,
                      const std::vector<DrawnCover>& covers) {
  ScreenImage image;
  image.area = area;
  // A negative width or height counts as zero, giving an empty image with nothing drawn.
  const std::size_t count = static_cast<std::size_t>(std::max(0, area.width)) *
                            static_cast<std::size_t>(std::max(0, area.height));
  image.pixels.assign(count, cloth);
  if (count == 0) return image;
  for (const DrawnBall& ball : balls) drawBall(image, ball);
  for (const DrawnCover& cover : covers) {
    // Covers are clipped to the area with half-open edges, so one partly off the area writes only
    // its visible pixels.
    const int left = std::max(area.x, cover.rect.x);
    const int top = std::max(area.y, cover.rect.y);
    const int right = std::min(area.x + area.width, cover.rect.x + cover.rect.width);
    const int bottom = std::min(area.y + area.height, cover.rect.y + cover.rect.height);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        image.pixels[static_cast<std::size_t>(y - area.y) * area.width + (x - area.x)] =
            cover.colour;
      }
    }
  }
  return image;
}

}  // namespace caromin
