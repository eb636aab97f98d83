// The shot's path as a picture: light lines on a dark edge at the path's own pixels, nothing
// half drawn (the picture's drawn pixels are its window's shape), cut to the screen.
#include "platform/qt/shot_path_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace caromin {
namespace {

// Maps a screen point into the picture by subtracting its origin; a point outside the image reads
// as 0, the same as an undrawn pixel, so the cases below cannot tell "off the picture" from
// "transparent".
QRgb pixelAt(const ShotPathPicture& p, int x, int y) {
  const QPoint at = QPoint(x, y) - p.origin;
  if (!p.image.rect().contains(at)) return 0;
  return p.image.pixel(at);
}

TEST(ShotPathPictureTest, LinesAreLightOnADarkEdgeAndNothingElseIsDrawn) {
  ShotPath path;
  path.ballDiameter = 20;
  path.lines = {{{100, 200}, {300, 200}}, {{400, 100}, {400, 300}}};
  path.ghostBalls = {{{600, 400}, 20}};
  path.foundBalls = {{{700, 400}, 20}};
  path.marks = {{{500, 150}, PathMarkKind::Bank},
                {{800, 150}, PathMarkKind::Pocket},
                {{900, 500}, PathMarkKind::NotFound}};
  // The 1024 x 768 screen holds every element, so nothing here is cut and each case's pixel lies
  // where the path puts it.
  const ShotPathPicture picture = drawShotPath(path, QRect(0, 0, 1024, 768));
  ASSERT_FALSE(picture.image.isNull());

  struct Case {
    const char* what;
    int x, y;
    // An undrawn pixel is 0, which is also what pixelAt returns off the picture.
    QRgb colour;  ///< 0: nothing drawn
  };
  const std::vector<Case> cases = {
      {"on the horizontal line", 200, 200, kPathLight},
      {"its edge above", 200, 199, kPathEdge},
      {"its edge below", 200, 201, kPathEdge},
      {"beside it", 200, 203, 0},
      {"on the vertical line", 400, 250, kPathLight},
      {"its edge left", 399, 250, kPathEdge},
      {"its edge right", 401, 250, kPathEdge},
      {"the ghost ball's outline", 610, 400, kPathLight},
      {"inside the ghost ball", 600, 400, 0},
      {"the found ball's outline", 700, 390, kPathFound},
      {"the pocket's cross", 800, 150, kPathLight},
      {"the missing ball's cross", 900, 500, kPathMissing},
      {"between the elements", 550, 300, 0},
  };
  // Each case prints the pixel in hex and the point in decimal, so a wrong colour shows what was
  // drawn there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pixelAt(picture, c.x, c.y), c.colour)
        << std::hex << pixelAt(picture, c.x, c.y) << " at " << std::dec << c.x << "," << c.y;
  }

  // Every pixel is either the path's, fully, or nothing: a shaped window shows no blend.
  const std::set<QRgb> allowed = {0, kPathLight, kPathEdge, kPathFound, kPathMissing};
  // ASSERT stops at the first blended pixel, so one bad edge gives one message rather than
  // thousands.
  for (int y = 0; y < picture.image.height(); ++y)
    for (int x = 0; x < picture.image.width(); ++x)
      ASSERT_TRUE(allowed.count(picture.image.pixel(x, y)))
          << std::hex << picture.image.pixel(x, y) << " at " << std::dec << x << "," << y;
}

TEST(ShotPathPictureTest, CutToTheScreenAndNothingForNothing) {
  const QRect screen(0, 0, 1024, 768);
  // NaN coordinates must give no picture.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    ShotPath path;
    QRect extent;  ///< where the picture lies on the screen; empty: no picture
  };
  // The corner case runs from (0, 0) to (54, 54) inclusive, 55 x 55 pixels: four pixels past the
  // line's end at (50, 50), and cut at the screen's top left.
  const std::vector<Case> cases = {
      {"an empty path", {}, {}},
      {"far off the screen", ShotPath{{{{-5000, -5000}, {-4000, -4000}}}, {}, {}, {}, 20}, {}},
      {"points that are no numbers", ShotPath{{{{nan, 10}, {20, nan}}}, {}, {}, {}, 20}, {}},
      {"across the screen's corner", ShotPath{{{{-100, -100}, {50, 50}}}, {}, {}, {}, 20},
       QRect(QPoint(0, 0), QPoint(54, 54))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShotPathPicture picture = drawShotPath(c.path, screen);
    // A null image has size 0 x 0, so an empty case passes only if the origin is also (0, 0),
    // matching QRect().
    EXPECT_EQ(QRect(picture.origin, picture.image.size()), c.extent.isEmpty() ? QRect() : c.extent);
    // Only the empty cases check for a null image.
    if (c.extent.isEmpty()) {
      EXPECT_TRUE(picture.image.isNull());
    }
  }
}

}  // namespace
}  // namespace caromin
