// The Qt desktop's screen reads on a real X server (1024 x 768): a picture whose every pixel
// names its own screen position covers the screen, so a read from the wrong place, or cut
// wrongly at an edge, shows in any pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <climits>
#include <optional>

#include "platform/fake/temp_directory.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/window_binding.h"
#include "platform/screen_image.h"
#include "tests/core/printers.h"

namespace caromin {
namespace {

constexpr int kDeadlineMs = 5000;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

/// The colour shown at screen pixel (x, y): its low bits in red and green, its high bits in
/// blue, different for every pixel of the screen.
Rgb colourAt(int x, int y) {
  return packRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

/// The whole screen covered by that picture, as long as the test runs.
class QtReadScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QImage picture(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) picture.setPixel(x, y, 0xFF000000u | colourAt(x, y));
    shown = new QLabel;
    shown->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setPixmap(QPixmap::fromImage(picture));
    shown->setFixedSize(kScreenWidth, kScreenHeight);
    shown->move(0, 0);
    shown->show();
  }
  static void TearDownTestSuite() {
    delete shown;
    shown = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    // Painted once the far corner shows its colour.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const std::optional<ScreenImage> corner =
              desktop.readScreen({kScreenWidth - 1, kScreenHeight - 1, 1, 1});
          return corner && corner->pixels.size() == 1 &&
                 corner->pixels[0] == colourAt(kScreenWidth - 1, kScreenHeight - 1);
        },
        kDeadlineMs))
        << "the picture never showed";
  }

  static QLabel* shown;
  TempDirectory directory;
  WindowBinding binding{PixelScale(1.0)};
  QtDesktop desktop{binding, directory.path()};
};

QLabel* QtReadScreenTest::shown = nullptr;

struct ReadCase {
  const char* what;
  PixelRect asked;
  std::optional<PixelRect> read;  ///< none: the read fails
};

TEST_F(QtReadScreenTest, ReadsThePartOfTheAreaOnTheScreenPixelForPixel) {
  // In this order the shared segment grows (the table), serves a smaller read, grows again.
  const ReadCase cases[] = {
      {"a few pixels", {100, 200, 7, 5}, PixelRect{100, 200, 7, 5}},
      {"the whole table", {62, 134, 900, 500}, PixelRect{62, 134, 900, 500}},
      {"a square around the pointer", {461, 333, 101, 101}, PixelRect{461, 333, 101, 101}},
      {"over the left edge", {-30, 50, 60, 20}, PixelRect{0, 50, 30, 20}},
      {"over the top edge", {300, -7, 9, 12}, PixelRect{300, 0, 9, 5}},
      {"over the right edge", {1000, 300, 50, 10}, PixelRect{1000, 300, 24, 10}},
      {"over the bottom edge", {700, 760, 10, 30}, PixelRect{700, 760, 10, 8}},
      {"over the top left corner", {-50, -50, 101, 101}, PixelRect{0, 0, 51, 51}},
      {"over the bottom right corner", {974, 718, 101, 101}, PixelRect{974, 718, 50, 50}},
      {"around the whole screen", {-5, -5, 2000, 2000}, PixelRect{0, 0, 1024, 768}},
      {"an end past INT_MAX", {1, 2, INT_MAX, INT_MAX}, PixelRect{1, 2, 1023, 766}},
      {"left of the screen, touching it", {-10, 5, 10, 5}, std::nullopt},
      {"right of the screen", {1024, 5, 3, 3}, std::nullopt},
      {"below the screen", {5, 768, 3, 3}, std::nullopt},
      {"far off, near INT_MIN", {INT_MIN, INT_MIN, 100, 100}, std::nullopt},
      {"no width", {5, 5, 0, 4}, std::nullopt},
      {"a negative height", {5, 5, 4, -4}, std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenImage> image = desktop.readScreen(c.asked);
    ASSERT_EQ(image.has_value(), c.read.has_value());
    if (!image) continue;
    ASSERT_EQ(image->area, *c.read);
    ASSERT_EQ(image->pixels.size(),
              static_cast<std::size_t>(c.read->width) * static_cast<std::size_t>(c.read->height));
    int wrong = 0;
    for (int y = c.read->y; y < c.read->y + c.read->height; ++y)
      for (int x = c.read->x; x < c.read->x + c.read->width; ++x)
        if (image->at(x, y) != colourAt(x, y) && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image->at(x, y)
                        << ", not " << colourAt(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace caromin
