// Prints how long one shot with precise aiming keeps the program busy on one core, on screens
// that are no pool table as well as on one that is: the ball named under the pointer looked
// for, then the cue ball looked for over the whole cloth and the aim point put on its line,
// with each screen read a copy of the screen's pixels, as the desktop gives them. The cushion
// edges are the screen's, so the whole screen is searched. Median of the runs' processor time in
// milliseconds, at 1920 x 1080, 3840 x 2160 and 7680 x 4320, for a small ball, the usual ball of
// that screen and a large one. The goal: 20 ms at 3840 x 2160 on any screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/drawn_balls.h"
#include "shot/precise_aim.h"

namespace {

using namespace caromin;

struct Screen {
  const char* name;
  std::function<ScreenImage(PixelRect, double)> draw;
};

ScreenImage filled(PixelRect area, Rgb colour) {
  return drawBalls(area, colour, {});
}

/// Every pixel from `colourAt(x, y)`.
template <typename F>
ScreenImage painted(PixelRect area, F colourAt) {
  ScreenImage image = filled(area, 0);
  std::size_t i = 0;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) image.pixels[i++] = colourAt(x, y);
  return image;
}

/// A rack of the fifteen balls and the cue ball, spread over the cloth.
std::vector<DrawnBall> rack(PixelRect area, double d) {
  std::vector<DrawnBall> balls;
  for (int n = 0; n < 16; ++n) {
    const double x = area.x + area.width * (0.1 + 0.8 * ((n * 5) % 16) / 15.0);
    const double y = area.y + area.height * (0.15 + 0.7 * ((n * 3) % 16) / 15.0);
    balls.push_back(poolBall(n, x + 0.37, y + 0.61, d));
  }
  return balls;
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"green cloth, a rack of balls",
       [](PixelRect a, double d) { return drawBalls(a, pool_colours::greenCloth, rack(a, d)); }},
      {"white", [](PixelRect a, double) { return filled(a, 0xFFFFFF); }},
      {"light grey", [](PixelRect a, double) { return filled(a, 0xD0D0D0); }},
      {"a light window over half the table",
       [](PixelRect a, double d) {
         return drawBalls(
             a, pool_colours::greenCloth, rack(a, d),
             {{{a.x + a.width / 4, a.y + a.height / 4, a.width / 2, a.height / 2}, 0xF0F0F0}});
       }},
      {"colour noise",
       [](PixelRect a, double) {
         std::mt19937 random(1);
         return painted(a, [&](int, int) { return static_cast<Rgb>(random() & 0xFFFFFF); });
       }},
      {"white noise, a fifth white",
       [](PixelRect a, double) {
         std::mt19937 random(2);
         return painted(a, [&](int, int) { return random() % 5 == 0 ? 0xFFFFFFu : 0x000000u; });
       }},
      {"checkerboard of one pixel",
       [](PixelRect a, double) {
         return painted(a, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0x000000u; });
       }},
      {"checkerboard of half a ball",
       [](PixelRect a, double d) {
         const int cell = std::max(1, static_cast<int>(d / 2));
         return painted(
             a, [cell](int x, int y) { return (x / cell + y / cell) % 2 ? 0xFFFFFFu : 0x1D7F47u; });
       }},
      {"hundreds of white balls",
       [](PixelRect a, double d) {
         std::vector<DrawnBall> balls;
         for (double y = a.y + d; y + d < a.y + a.height && balls.size() < 600; y += 2.5 * d)
           for (double x = a.x + d; x + d < a.x + a.width && balls.size() < 600; x += 2.5 * d)
             balls.push_back(poolBall(0, x + 0.3, y + 0.7, d));
         return drawBalls(a, pool_colours::greenCloth, balls);
       }},
  };
  return all;
}

/// One shot: "1" names the ball under the pointer in the middle of the screen, "3" the top
/// right pocket.
void shoot(const ScreenImage& screen, double d) {
  const PixelRect& a = screen.area;
  const ScreenReader read = [&screen, &a](PixelRect want) -> std::optional<ScreenImage> {
    const int left = std::max(want.x, screen.area.x);
    const int top = std::max(want.y, screen.area.y);
    const int right = std::min(want.x + want.width, screen.area.x + screen.area.width);
    const int bottom = std::min(want.y + want.height, screen.area.y + screen.area.height);
    if (right <= left || bottom <= top) return std::nullopt;
    ScreenImage copy{{left, top, right - left, bottom - top}, {}};
    copy.pixels.reserve(static_cast<std::size_t>(copy.area.width) * copy.area.height);
    for (int y = top; y < bottom; ++y) {
      const auto row = screen.pixels.begin() +
                       static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - a.y) * a.width +
                                                   static_cast<std::size_t>(left - a.x));
      copy.pixels.insert(copy.pixels.end(), row, row + (right - left));
    }
    return copy;
  };
  const ScreenPoint pointer{static_cast<i16>(a.x + a.width / 2),
                            static_cast<i16>(a.y + a.height / 2)};
  PreciseBalls balls;
  const std::optional<FoundBall> target = locateBall(read, pointer, d);
  balls.targetBall =
      target ? target->centre
             : PrecisePoint{static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
  PreciseTable table;
  table.ballDiameter = d;
  table.leftEdge = a.x;
  table.topEdge = a.y;
  table.rightEdge = a.x + a.width - 1;
  table.bottomEdge = a.y + a.height - 1;
  const std::optional<PreciseAim> aim = aimPrecisely(u"13", balls, table, read, a);
  // Keep the optimiser from dropping the work.
  static volatile int sink = 0;
  sink = sink + (aim ? aim->pointer.x : 0);
}

/// The processor time of one shot, which other programs on the machine do not lengthen.
double medianMilliseconds(const ScreenImage& screen, double d) {
  std::vector<double> times;
  const std::clock_t begin = std::clock();
  while (times.size() < 3 || (times.size() < 15 && std::clock() - begin < 2 * CLOCKS_PER_SEC)) {
    const std::clock_t start = std::clock();
    shoot(screen, d);
    times.push_back(1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  struct Size {
    const char* name;
    int width, height;
    double usualBall;
  };
  const Size sizes[] = {
      {"1920x1080", 1920, 1080, 12}, {"3840x2160", 3840, 2160, 21}, {"7680x4320", 7680, 4320, 42}};
  std::printf(
      "One precise shot's work, median milliseconds of processor time (ball diameters in "
      "pixels)\n\n");
  double worst4k = 0;
  for (const Size& size : sizes) {
    // Only the screen widths named on the command line, when there are any.
    bool wanted = argc == 1;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::atoi(argv[i]) == size.width;
    if (!wanted) continue;
    const double diameters[] = {4, size.usualBall, 120};
    std::printf("%s%*s", size.name, 36 - static_cast<int>(std::string(size.name).size()), "");
    for (double d : diameters) std::printf("  D %-6g", d);
    std::printf("\n");
    for (const Screen& screen : screens()) {
      std::printf("  %-34s", screen.name);
      for (double d : diameters) {
        const ScreenImage image = screen.draw({0, 0, size.width, size.height}, d);
        const double ms = medianMilliseconds(image, d);
        if (size.width == 3840) worst4k = std::max(worst4k, ms);
        std::printf("  %8.2f", ms);
        std::fflush(stdout);
      }
      std::printf("\n");
    }
    std::printf("\n");
  }
  std::printf("worst at 3840x2160: %.2f ms (goal: at most 20 ms)\n", worst4k);
  return 0;
}
