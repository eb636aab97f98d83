// Prints how well and how fast the table finder finds seeded tables drawn as a game draws them
// (platform/fake/drawn_table.h): crisp (with smooth balls, then with balls drawn as flat discs)
// and anti-aliased, cloths of four colours, ball diameters
// of 9 to 30 pixels on tables of about 44 balls by 22, eight balls each against a cushion or in a
// pocket's mouth besides the cue ball, and the pointer somewhere on the cloth. For each kind:
// how many were found, how often the four edge fields equal careful pointing, the error of each
// edge (anti-aliased: against the true edge; crisp: against the pointed pixel) and of the
// diameter and the processor time of one search (mean, p95, max). Then the time
// on screens that are no table, at 3840 x 2160. The goal: anti-aliased edges within 0.05 pixel
// at p95, crisp edges exactly the pointed pixels, a few tens of milliseconds at most.
//   find-table [TABLES]      TABLES of each kind, 500 by default
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "platform/fake/drawn_table.h"
#include "table_finder/table_finder.h"

namespace {

using namespace caromin;

double cpuMilliseconds() {
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct Spread {
  std::vector<double> values;
  void print(const char* what) {
    if (values.empty()) {
      std::printf("  %-22s none\n", what);
      return;
    }
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    std::printf("  %-22s mean %.4f  p95 %.4f  max %.4f\n", what,
                sum / static_cast<double>(values.size()), values[values.size() * 95 / 100],
                values.back());
  }
};

Rgb darker(Rgb c) {
  return packRgb(redOf(c) * 55 / 100, greenOf(c) * 55 / 100, blueOf(c) * 55 / 100);
}

/// `crispBalls`: the balls too drawn without smoothing, as flat discs (crisp tables only).
void measureTables(bool antiAliased, int count, bool crispBalls = false) {
  std::mt19937 engine(antiAliased ? 2 : crispBalls ? 3 : 1);
  auto uniform = [&](double low, double high) {
    return low + (high - low) * static_cast<double>(engine() >> 8) / 16777216.0;
  };
  constexpr Rgb cloths[] = {pool_colours::greenCloth, pool_colours::blueCloth,
                            pool_colours::burgundyCloth, pool_colours::greyCloth};
  Spread edges, diameters, times;
  int found = 0, pointed = 0, withDiameter = 0;
  for (int i = 0; i < count; ++i) {
    const double d = uniform(9, 30);
    const double width = d * 44 * uniform(0.9, 1.1);
    DrawnTable t;
    t.left = uniform(150, 151);
    t.top = uniform(120, 121);
    t.right = t.left + width;
    t.bottom = t.top + width / 2 + uniform(-0.5, 0.5);
    t.area = {static_cast<int>(t.left) - 60, static_cast<int>(t.top) - 60,
              static_cast<int>(width) + 120, static_cast<int>(width / 2) + 120};
    t.antiAliased = antiAliased;
    t.cloth = cloths[i % 4];
    t.cushion = darker(t.cloth);
    t.cushionWidth = 0.8 * d;
    t.railWidth = 2 * d;
    t.pocketDiameter = 1.9 * d;
    const double h = t.bottom - t.top;
    t.balls.push_back(
        poolBall(0, t.left + uniform(0.1, 0.4) * width, t.top + uniform(0.2, 0.8) * h, d));
    for (int n = 1; n < 9; ++n) {
      double x = t.left + uniform(0.05, 0.95) * width, y = t.top + uniform(0.05, 0.95) * h;
      switch (engine() % 5) {
        case 0:
          y = t.top + d / 2 + uniform(0, 2);
          break;
        case 1:
          y = t.bottom - d / 2 - uniform(0, 2);
          break;
        case 2:
          x = t.left + d / 2 + uniform(0, 2);
          break;
        case 3:
          x = t.right - d / 2 - uniform(0, 2);
          break;
        default:  // in a pocket's mouth
          x = engine() % 2 ? t.left + 0.3 * d
                           : (engine() % 2 ? t.right - 0.3 * d : (t.left + t.right) / 2);
          y = engine() % 2 ? t.top + 0.3 * d : t.bottom - 0.3 * d;
      }
      t.balls.push_back(poolBall(n, x, y, d));
    }
    t.crispBalls = crispBalls;
    const ScreenImage image = drawTable(t);
    const PrecisePoint pointer{t.left + uniform(0.55, 0.9) * width, t.top + uniform(0.3, 0.7) * h};
    const double start = cpuMilliseconds();
    const auto result = findTable(image, pointer);
    times.values.push_back(cpuMilliseconds() - start);
    if (!std::holds_alternative<FoundTable>(result)) continue;
    ++found;
    const FoundTable& f = std::get<FoundTable>(result);
    const PointedEdges p = pointedEdges(t);
    if (f.fields.top == p.top && f.fields.bottom == p.bottom && f.fields.left == p.left &&
        f.fields.right == p.right) {
      ++pointed;
    }
    const double truth[4] = {
        antiAliased ? t.top - 0.5 : p.top, antiAliased ? t.bottom + 0.5 : p.bottom,
        antiAliased ? t.left - 0.5 : p.left, antiAliased ? t.right + 0.5 : p.right};
    const double got[4] = {f.edges.top, f.edges.bottom, f.edges.left, f.edges.right};
    for (int k = 0; k < 4; ++k) edges.values.push_back(std::abs(got[k] - truth[k]));
    if (f.diameter) {
      ++withDiameter;
      diameters.values.push_back(std::abs(*f.diameter - d));
    }
  }
  std::printf("%s tables: %d found of %d, fields as pointed %d, diameter found %d\n",
              antiAliased  ? "anti-aliased"
              : crispBalls ? "crisp, crisp balls,"
                           : "crisp",
              found, count, pointed, withDiameter);
  edges.print("edge error (px)");
  diameters.print("diameter error (px)");
  times.print("time (ms)");
}

void measureNoTable() {
  const PixelRect area{0, 0, 3840, 2160};
  ScreenImage image;
  image.area = area;
  image.pixels.assign(static_cast<std::size_t>(area.width) * area.height, 0xFFFFFF);
  std::mt19937 random(3);
  const char* names[] = {"white", "light grey", "colour noise"};
  for (int k = 0; k < 3; ++k) {
    for (Rgb& p : image.pixels) p = k == 0 ? 0xFFFFFF : k == 1 ? 0xD0D0D0 : random() & 0xFFFFFF;
    const double start = cpuMilliseconds();
    const auto result = findTable(image, {1920.3, 1080.6});
    std::printf("3840 x 2160 %-13s %.2f ms, %s\n", names[k], cpuMilliseconds() - start,
                std::holds_alternative<TableRefusal>(result) ? "refused" : "FOUND A TABLE");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  measureTables(false, count);
  measureTables(false, count, true);
  measureTables(true, count);
  measureNoTable();
  return 0;
}
