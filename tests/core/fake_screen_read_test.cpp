// The fake desktop's screen reads: what the shot tests and the ball finder's tests build on.
// A read is cut to the fake screen and to the image the test gives it.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "platform/screen_image.h"
#include "printers.h"

namespace caromin {
namespace {

/// A colour that names its own position, so that a pixel read from the wrong place shows.
Rgb colourAt(int x, int y) {
  return packRgb(x + 100, y + 100, 0x5A);
}

/// A screen of 40 x 30 pixels (pixels of 12 x 20 twips) showing an image that spills over
/// its left, top and right edges and stops five rows short of its bottom.
class FakeScreenReadTest : public ::testing::Test {
 protected:
  FakeScreenReadTest() {
    desktop.pixelSize = {12, 20};
    desktop.screen = {40 * 12, 30 * 20};
    ScreenImage shown{{-6, -3, 50, 28}, {}};
    for (int y = shown.area.y; y < shown.area.y + shown.area.height; ++y)
      for (int x = shown.area.x; x < shown.area.x + shown.area.width; ++x)
        shown.pixels.push_back(colourAt(x, y));
    desktop.screenPixels = shown;
  }

  FakeDesktop desktop;
};

struct ReadCase {
  const char* what;
  PixelRect asked;
  std::optional<PixelRect> read;  ///< none: the read fails
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.what;
}

class FakeScreenReadCases : public FakeScreenReadTest,
                            public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FakeScreenReadCases, CutToTheScreenAndTheImage) {
  const ReadCase& c = GetParam();
  const std::optional<ScreenImage> image = desktop.readScreen(c.asked);
  ASSERT_EQ(image.has_value(), c.read.has_value()) << c.what;
  EXPECT_EQ(desktop.screenReads, std::vector<PixelRect>{c.asked});
  if (!image) return;
  EXPECT_EQ(image->area, *c.read);
  ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(c.read->width * c.read->height));
  for (int y = c.read->y; y < c.read->y + c.read->height; ++y)
    for (int x = c.read->x; x < c.read->x + c.read->width; ++x)
      ASSERT_EQ(image->at(x, y), colourAt(x, y)) << "at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FakeScreenReadCases,
    ::testing::Values(
        ReadCase{"inside", {5, 6, 7, 4}, PixelRect{5, 6, 7, 4}},
        ReadCase{"one pixel", {39, 24, 1, 1}, PixelRect{39, 24, 1, 1}},
        ReadCase{"over the left edge", {-3, 10, 8, 5}, PixelRect{0, 10, 5, 5}},
        ReadCase{"over the top edge", {10, -4, 6, 9}, PixelRect{10, 0, 6, 5}},
        ReadCase{"over the right edge", {36, 10, 10, 3}, PixelRect{36, 10, 4, 3}},
        ReadCase{"over the image's bottom edge", {3, 22, 4, 10}, PixelRect{3, 22, 4, 3}},
        ReadCase{"around the whole screen", {-100, -100, 1000, 1000}, PixelRect{0, 0, 40, 25}},
        ReadCase{"an end past INT_MAX", {1, 1, INT_MAX, 2}, PixelRect{1, 1, 39, 2}},
        ReadCase{"left of the screen, touching it", {-10, 5, 10, 5}, std::nullopt},
        ReadCase{"right of the screen", {40, 5, 3, 3}, std::nullopt},
        ReadCase{"above the screen", {5, -8, 3, 8}, std::nullopt},
        ReadCase{"on the screen, below the image", {5, 26, 3, 3}, std::nullopt},
        ReadCase{
            "far off, near INT_MAX", {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, std::nullopt},
        ReadCase{"no width", {5, 5, 0, 4}, std::nullopt},
        ReadCase{"no height", {5, 5, 4, 0}, std::nullopt},
        ReadCase{"a negative width", {5, 5, -3, 4}, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& test) {
      std::string name;
      for (const char* p = test.param.what; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(FakeScreenReadTest, WithoutAUsableImageEveryReadFails) {
  desktop.screenPixels.reset();
  EXPECT_FALSE(desktop.readScreen({0, 0, 10, 10}));
  // Pixels that do not fill the image's area are no image: nothing is read past their end.
  desktop.screenPixels = ScreenImage{{0, 0, 10, 10}, std::vector<Rgb>(99, 0xFFFFFF)};
  EXPECT_FALSE(desktop.readScreen({0, 0, 10, 10}));
  EXPECT_EQ(desktop.screenReads, (std::vector<PixelRect>{{0, 0, 10, 10}, {0, 0, 10, 10}}));
}

TEST_F(FakeScreenReadTest, ReadsAreRecordedOnlyWhenRecordsAreKept) {
  desktop.keepsRecords = false;
  EXPECT_TRUE(desktop.readScreen({0, 0, 2, 2}));
  EXPECT_TRUE(desktop.screenReads.empty());
}

}  // namespace
}  // namespace caromin
