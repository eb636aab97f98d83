// Prints what drawing one shot's path costs: the path built from the chain's steps, drawn into
// its picture with the window's shape taken from it, and the overlay window shown with it and
// hidden again (on the platform Qt is given: xcb on a real or virtual X server, offscreen
// without one). Median and worst of the runs in milliseconds of wall time, for a direct shot
// and a long cue-ball bank combination on screens of 1920 x 1080 and 3840 x 2160. The goal:
// under 2 ms for the whole of one shot's drawing.
#include <QApplication>
#include <QBitmap>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/qt/pixel_scale.h"
#include "platform/qt/shot_path_overlay.h"
#include "platform/qt/shot_path_picture.h"
#include "shot/aim_geometry.h"
#include "shot/shot_path.h"

namespace {

using namespace caromin;
using Clock = std::chrono::steady_clock;

struct Figures {
  double median = 0;
  double worst = 0;
};

template <typename F>
Figures timed(int runs, F work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

/// A shot by its keys, on a table filling most of the screen.
struct Shot {
  const char* name;
  std::u16string keys;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("%-12s %-22s %18s %18s\n", "screen", "shot", "path+picture ms", "overlay ms");
  const Shot shots[] = {{"direct 1 3", u"13"}, {"cue bank 3 1 4 2 1 1", u"314211"}};
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const double k = width / 1920.0;
    TableCalibration table;
    table.ballDiameter = static_cast<i16>(22 * k);
    table.leftCushionX = static_cast<i16>(200 * k);
    table.rightCushionX = static_cast<i16>(1720 * k);
    table.topCushionY = static_cast<i16>(200 * k);
    table.bottomCushionY = static_cast<i16>(960 * k);
    table.middlePocketX = static_cast<i16>(960 * k);
    table.topMiddlePocketY = static_cast<i16>(185 * k);
    table.bottomMiddlePocketY = static_cast<i16>(975 * k);
    ShotState balls;
    balls.targetBall = {static_cast<i16>(1500 * k), static_cast<i16>(330 * k)};
    balls.ballA = {static_cast<i16>(1100 * k), static_cast<i16>(600 * k)};
    balls.cueBall = {static_cast<i16>(400 * k), static_cast<i16>(800 * k)};
    const QRect screen(0, 0, width, height);
    for (const Shot& shot : shots) {
      ChainTrace trace;
      if (!shotChain(shot.keys, balls, table, &trace)) {
        std::fprintf(stderr, "no chain for %s\n", shot.name);
        return 1;
      }
      const Figures drawing = timed(200, [&] {
        const ShotPath path = shotPathOf(trace, std::nullopt, table.ballDiameter);
        const ShotPathPicture picture = drawShotPath(path, screen);
        const QRegion shape(QBitmap::fromImage(picture.image.createAlphaMask()));
        if (shape.isEmpty()) std::abort();
      });
      const PixelScale scale(1.0);
      ShotPathOverlay overlay(scale);
      const ShotPath path = shotPathOf(trace, std::nullopt, table.ballDiameter);
      // The window is made at the first path; the figures are of the shots after it.
      overlay.show(path, screen);
      overlay.hide();
      QApplication::processEvents();
      const Figures showing = timed(50, [&] {
        overlay.show(path, screen);
        QApplication::processEvents();
        overlay.hide();
        QApplication::processEvents();
      });
      char size[32];
      std::snprintf(size, sizeof size, "%dx%d", width, height);
      std::printf("%-12s %-22s %8.3f (max %5.2f) %8.3f (max %5.2f)\n", size, shot.name,
                  drawing.median, drawing.worst, showing.median, showing.worst);
    }
  }
  return 0;
}
