// The balls as the practice table draws them: anti-aliased discs whose light sits exactly
// where the physics puts the ball, and crisp discs of whole pixels by default.
#include "practice/table/table_painter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "practice/table/ball_look.h"
#include "practice/table/table_frame.h"

namespace practice::table {
namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kCloth(0x1D, 0x7F, 0x47);  // any background will do; this is the table's cloth
const QColor kWhite(0xF6, 0xF4, 0xEA);  // the cue ball and a stripe's white

/// One ball drawn on a plain cloth. The window lies at (40, 30) on the screen, so that image
/// pixel (i, j) shows screen pixel (40 + i, 30 + j).
struct Drawn {
  QImage image;
  WindowRect window{40, 30, 120, 100};
  QColor at(int screenX, int screenY) const {
    return image.pixelColor(screenX - window.x, screenY - window.y);
  }
};

Drawn draw(const Ball& ball, double diameter, std::optional<BallStyle> style) {
  Drawn drawn;
  TableGeometry geometry{0, 0, 1000, 500, diameter};
  const TableFrame frame = frameAround(geometry, drawn.window);
  drawn.image = QImage(drawn.window.width, drawn.window.height, QImage::Format_RGB32);
  drawn.image.fill(kCloth);
  QPainter painter(&drawn.image);
  if (style)
    drawBalls(painter, frame, {ball}, *style);
  else
    drawBalls(painter, frame, {ball});
  return drawn;
}

Ball ballAt(int number, double x, double y) {
  Ball ball;
  ball.number = number;
  ball.position = Vec2{x, y};
  return ball;
}

/// How far `c` lies from the cloth towards `full`: the share of the pixel the ball covers.
double share(const QColor& c, const QColor& full) {
  const double d[3] = {static_cast<double>(full.red() - kCloth.red()),
                       static_cast<double>(full.green() - kCloth.green()),
                       static_cast<double>(full.blue() - kCloth.blue())};
  const double v[3] = {static_cast<double>(c.red() - kCloth.red()),
                       static_cast<double>(c.green() - kCloth.green()),
                       static_cast<double>(c.blue() - kCloth.blue())};
  return (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

TEST(TablePainterTest, DiscCoverageIsTheShareOfThePixelInsideTheDisc) {
  struct Case {
    const char* what;
    double cx, cy, radius;
    double share;
  };
  const Case cases[] = {
      {"well inside", 0.5, 0.7, 5, 1},
      {"well outside", 20, 20, 5, 0},
      {"touching a corner from outside", 12, 12, 1, 0},
      {"a disc inside the pixel", 0.5, 0.5, 0.3, kPi * 0.09},
      // A disc so large its edge is straight across the pixel: 0.3 of it lies inside.
      {"an edge across the pixel", -1e4 + 0.3, 0.5, 1e4, 0.3},
      {"an edge along the diagonal", -1e4 / std::sqrt(2.0) + 0.5, -1e4 / std::sqrt(2.0) + 0.5, 1e4,
       0.5},
      {"no disc", 0.5, 0.5, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(discCoverage(c.cx, c.cy, c.radius, 0, 0), c.share, 1e-3) << c.what;
}

TEST(TablePainterTest, AnAntialiasedBallCoversItsDiscAroundItsExactCentre) {
  struct Case {
    double diameter;
    double x;
    double y;
  };
  const Case cases[] = {{21, 100, 80},        {21, 100.3, 80.7},  {21, 99.5, 79.5},
                        {12, 90.25, 70.75},   {13.7, 95.1, 77.9}, {24.35, 101.62, 83.08},
                        {29.9, 98.45, 81.55}, {30, 100.5, 80.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE("diameter " + std::to_string(c.diameter) + " at (" + std::to_string(c.x) + ", " +
                 std::to_string(c.y) + ")");
    const Drawn drawn = draw(ballAt(0, c.x, c.y), c.diameter, BallStyle::Antialiased);
    double area = 0, sumX = 0, sumY = 0;
    for (int y = drawn.window.y; y < drawn.window.y + drawn.window.height; ++y) {
      for (int x = drawn.window.x; x < drawn.window.x + drawn.window.width; ++x) {
        const double s = share(drawn.at(x, y), kWhite);
        area += s;
        sumX += s * x;
        sumY += s * y;
      }
    }
    // The light's centre is the ball's centre (pixel n's centre is the point n), and its area
    // the disc's: a ball neither shifted by half a pixel nor a hundredth of a pixel too wide.
    EXPECT_NEAR(sumX / area, c.x, 0.02);
    EXPECT_NEAR(sumY / area, c.y, 0.02);
    EXPECT_NEAR(std::sqrt(area / kPi), c.diameter / 2, 0.002);
    // The rim is smooth, not a step: a ring of pixels the ball covers in part.
    int mixed = 0;
    for (int y = drawn.window.y; y < drawn.window.y + drawn.window.height; ++y)
      for (int x = drawn.window.x; x < drawn.window.x + drawn.window.width; ++x) {
        const double s = share(drawn.at(x, y), kWhite);
        mixed += s > 0.05 && s < 0.95;
      }
    EXPECT_GE(mixed, 2 * c.diameter);
  }
}

TEST(TablePainterTest, AnAntialiasedStripeStaysInsideItsBallAndItsRimMixesOnlyBandAndCloth) {
  const double d = 25.3;
  const double cx = 100.37, cy = 80.81;
  const Drawn drawn = draw(ballAt(11, cx, cy), d, BallStyle::Antialiased);
  const QColor band = lookOf(11).colour;
  for (int y = drawn.window.y; y < drawn.window.y + drawn.window.height; ++y) {
    for (int x = drawn.window.x; x < drawn.window.x + drawn.window.width; ++x) {
      SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      const double off = std::hypot(x - cx, y - cy);
      const QColor c = drawn.at(x, y);
      // No pixel a corner's reach outside the disc is touched.
      if (off > d / 2 + 0.75) {
        EXPECT_EQ(c, kCloth);
        continue;
      }
      // On a band row, a rim pixel is the band mixed with the cloth, without the stripe's
      // white, which no part of that pixel shows.
      if (std::abs(y - cy) < d * 0.28 - 1 && off > d / 2 - 1.5 && std::abs(x - cx) > d / 4) {
        const double s = share(c, band);
        EXPECT_NEAR(c.red(), kCloth.red() + s * (band.red() - kCloth.red()), 2.0);
        EXPECT_NEAR(c.green(), kCloth.green() + s * (band.green() - kCloth.green()), 2.0);
        EXPECT_NEAR(c.blue(), kCloth.blue() + s * (band.blue() - kCloth.blue()), 2.0);
      }
    }
  }
  // Above the band the ball is white; beside the number, on the band's middle row, coloured.
  EXPECT_EQ(
      drawn.at(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy - 0.4 * d))),
      kWhite);
  EXPECT_EQ(
      drawn.at(static_cast<int>(std::lround(cx - 0.4 * d)), static_cast<int>(std::lround(cy))),
      band);
}

TEST(TablePainterTest, BallsAreCrispDiscsOfWholePixelsByDefault) {
  // Crisp: every pixel is all cloth or all ball, and the ball's pixels are the disc of
  // ball_look.h that starts at the pixel discStart gives, even for a centre between pixels.
  for (const Vec2 centre : {Vec2{100, 80}, Vec2{100.3, 80.7}}) {
    for (int d : {12, 21, 30}) {
      SCOPED_TRACE("diameter " + std::to_string(d) + " at (" + std::to_string(centre.x) + ", " +
                   std::to_string(centre.y) + ")");
      const Drawn drawn = draw(ballAt(0, centre.x, centre.y), d, std::nullopt);
      const std::vector<DiscRow> rows = discRows(d);
      const int x0 = discStart(centre.x, d);
      const int y0 = discStart(centre.y, d);
      for (int y = drawn.window.y; y < drawn.window.y + drawn.window.height; ++y) {
        for (int x = drawn.window.x; x < drawn.window.x + drawn.window.width; ++x) {
          const int row = y - y0;
          const bool inside =
              row >= 0 && row < d && x >= x0 + rows[static_cast<size_t>(row)].first &&
              x < x0 + rows[static_cast<size_t>(row)].first + rows[static_cast<size_t>(row)].width;
          ASSERT_EQ(drawn.at(x, y), inside ? kWhite : kCloth) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace practice::table

// QPainter draws text (the balls' numbers) only with a QGuiApplication: Qt's offscreen platform
// unless the environment names another.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
