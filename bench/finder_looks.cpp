// Prints how well the ball finder finds balls drawn the way games draw them (the realistic-look
// kit), per look and diameter: the share of named balls found with the pointer on a random
// pixel of each, their centre and diameter errors (mean, 95th percentile, largest), wrong finds
// (a centre more than a pixel off: another ball, or a circle that is none) and the cue balls
// found on the whole table. Seeded: the same figures on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/fake/realistic_balls.h"
#include "shot/ball_finder.h"

namespace {

using namespace caromin;

// One rendering style. Every ball's stretch is drawn between 1 and stretch, and greyCue applies
// only to odd layouts.
struct Look {
  const char* name;
  TableLook table;
  double stretch = 1;
  bool greyCue = false;
};

std::vector<Look> looks() {
  std::vector<Look> all;
  // Each look starts from a default TableLook, and set changes only the fields that look differs
  // in.
  const auto add = [&](const char* name, auto set, double stretch = 1, bool greyCue = false) {
    TableLook table;
    set(table);
    all.push_back({name, table, stretch, greyCue});
  };
  add("flat discs", [](TableLook& t) { t.shaded = false; });
  add("shaded", [](TableLook&) {});
  add("drop shadow", [](TableLook& t) { t.dropShadow = true; });
  add("ring, stair-stepped", [](TableLook& t) {
    t.shadowRing = true;
    t.rim = RimLook::stairStepped;
  });
  add("textured, vignette", [](TableLook& t) {
    t.clothGrain = 8;
    t.vignette = 0.4;
  });
  add("blur 0.6", [](TableLook& t) { t.blurSigma = 0.6; });
  add("blur 1.0, shadow", [](TableLook& t) {
    t.blurSigma = 1.0;
    t.dropShadow = true;
  });
  add("rescaled x1.37", [](TableLook& t) { t.rescale = 1.37; });
  add("rescaled x0.8, ring", [](TableLook& t) {
    t.rescale = 0.8;
    t.shadowRing = true;
  });
  add("linear light", [](TableLook& t) { t.rim = RimLook::antialiasedLinear; });
  // With a stretch of 1.06, each ball gets its own stretch drawn uniformly from 1 to 1.06 (see the
  // ball loop).
  add(
      "stretched 6%, grey cue",
      [](TableLook& t) {
        t.shadowRing = true;
        t.rim = RimLook::stairStepped;
      },
      1.06, true);
  add(
      "cue over cue ball",
      [](TableLook& t) {
        t.cueStick = true;
        t.dropShadow = true;
      },
      1, true);
  return all;
}

struct Spread {
  double mean = 0;
  double p95 = 0;
  double most = 0;
};

// Takes the vector by value, so sorting leaves the caller's list alone. An empty list gives all
// zeros. The p95 index is size * 95 / 100, so 40 values give index 38.
Spread spreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  for (double e : v) s.mean += e;
  s.mean /= static_cast<double>(v.size());
  s.p95 = v[v.size() * 95 / 100];
  s.most = v.back();
  return s;
}

}  // namespace

int main() {
  std::mt19937 engine(7);
  // Divides the 32-bit engine output by 2^32, giving a value in [low, high).
  const auto uniform = [&](double low, double high) {
    return low + (high - low) * (static_cast<double>(engine()) / 4294967296.0);
  };
  const std::vector<Rgb> cloths = {0x1D7F47, 0x1F5C9E, 0x9E2630};
  std::printf("%-24s %4s %9s  %-21s  %-21s %5s %6s\n", "look", "D", "found", "centre mean/p95/max",
              "diameter mean/p95/max", "wrong", "cue");
  for (const Look& look : looks()) {
    for (const double d : {12.0, 16.0, 22.0, 30.0, 40.0}) {
      int named = 0;
      int found = 0;
      int wrong = 0;
      int cueFound = 0;
      int tables = 0;
      std::vector<double> centreErrors;
      std::vector<double> diameterErrors;
      // Eight layouts per look and diameter, with cloths cycling through the three colours.
      for (int layout = 0; layout < 8; ++layout) {
        TableLook table = look.table;
        table.cloth = cloths[static_cast<std::size_t>(layout % 3)];
        // A seed per layout makes that layout's drawn texture the same on every run.
        table.seed = static_cast<std::uint32_t>(layout + 1);
        table.cueAngle = uniform(0, 6.28);
        // A table of 14 by 9 ball diameters: d = 16 gives 224 by 144 pixels.
        const int width = static_cast<int>(14 * d);
        const int height = static_cast<int>(9 * d);
        // Eight balls, the cue ball first, apart by at least a sixtieth of a ball (some nearly
        // touching).
        std::vector<RealisticBall> balls;
        for (int n = 0; n < 8; ++n) {
          // For the first 50 tries, balls must be 1.6 diameters apart, and after that only 1.02. A
          // ball still unplaced after 100 tries is left out. The cue ball always fits at once, so
          // balls[0] is the cue ball.
          for (int tries = 0; tries < 100; ++tries) {
            // Keeps centres 1.2 diameters from the image border.
            const double x = uniform(1.2 * d, width - 1.2 * d);
            const double y = uniform(1.2 * d, height - 1.2 * d);
            const auto tooNear = [&](const RealisticBall& b) {
              const double apart = std::hypot(b.x - x, b.y - y);
              return apart < 1.02 * d || (apart < 1.6 * d && tries < 50);
            };
            if (std::any_of(balls.begin(), balls.end(), tooNear)) continue;
            // Ball 0 is the cue ball. The others get numbers 1 to 15, and these may repeat.
            const int number = n == 0 ? 0 : static_cast<int>(engine() % 15) + 1;
            RealisticBall ball =
                realisticBall(number, x, y, d, static_cast<std::uint32_t>(engine()));
            ball.stretch = 1 + (look.stretch - 1) * uniform(0, 1);
            ball.stretchAngle = uniform(0, 6.28);
            ball.greyCue = look.greyCue && layout % 2 == 1;
            balls.push_back(ball);
            break;
          }
        }
        const ScreenImage image = drawRealisticTable({0, 0, width, height}, table, balls);
        // The finder is given the diameter rounded to a whole pixel as its size hint.
        const double hint = std::round(d);
        for (const RealisticBall& ball : balls) {
          const double angle = uniform(0, 6.28);
          // The pointer lands within 0.4 diameter of the centre, rounded to a pixel, as a real
          // click would.
          const double off = uniform(0, 0.4 * d);
          const PrecisePoint pointer{std::round(ball.x + off * std::cos(angle)),
                                     std::round(ball.y + off * std::sin(angle))};
          ++named;
          const auto f = findBall(image, pointer, hint);
          if (!f) continue;
          const double error = std::hypot(f->centre.x - ball.x, f->centre.y - ball.y);
          // A find more than a pixel from the named ball counts as wrong, not as found, and adds
          // no error figures.
          if (error > 1.0) {
            ++wrong;
            continue;
          }
          ++found;
          centreErrors.push_back(error);
          // The expected diameter is the mean of the two axes: d = 20 with stretch 1.06 expects
          // 20.6.
          diameterErrors.push_back(std::abs(f->diameter - d * (1 + ball.stretch) / 2));
        }
        ++tables;
        // Searches the whole table for the cue ball. A find within a pixel of balls[0] counts as
        // found, and any other find is wrong.
        if (const auto cue = findCueBall(image, hint)) {
          if (std::hypot(cue->centre.x - balls[0].x, cue->centre.y - balls[0].y) < 1.0) {
            ++cueFound;
          } else {
            ++wrong;
          }
        }
      }
      const Spread c = spreadOf(centreErrors);
      const Spread e = spreadOf(diameterErrors);
      std::printf("%-24s %4.0f %4d/%-4d  %5.3f/%5.3f/%5.3f    %5.3f/%5.3f/%5.3f   %5d %3d/%d\n",
                  look.name, d, found, named, c.mean, c.p95, c.most, e.mean, e.p95, e.most, wrong,
                  cueFound, tables);
    }
  }
  return 0;
}
