// Where the table lies in its window: on every common screen, in the default window above
// Caromin's panel, the table leaves the strip below it where the key hint line is drawn.
#include "practice/table/table_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace practice::table {
namespace {

/// Caromin's panel strip at the bottom of the screen, which the default window leaves free.
constexpr int kPanelStripPixels = 133;

TEST(TableFrameTest, LeavesRoomForTheHintLineBelowTheTableOnEveryScreen) {
  struct Screen {
    int width;
    int height;
  };
  const Screen screens[] = {{800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024},
                            {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050}, {1920, 1080},
                            {1920, 1200}, {2560, 1080}, {2560, 1440}, {3840, 2160}};
  for (const Screen& screen : screens) {
    for (int diameter : {kMinBallDiameter, kDefaultBallDiameter, kMaxBallDiameter}) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                   ", balls of " + std::to_string(diameter) + " px");
      const WindowRect window{0, 0, screen.width, screen.height - kPanelStripPixels};
      std::string error;
      const auto frame = frameIn(window, diameter, error);
      ASSERT_TRUE(frame.has_value()) << error;
      const int border = frame->cushionWidth + frame->railWidth;
      // The rails lie inside the window, and below them the hint line has its strip.
      EXPECT_GE(frame->top() - border, window.y);
      EXPECT_GE(frame->left() - border, window.x);
      EXPECT_LE(frame->right() + border, window.x + window.width);
      EXPECT_GE(window.y + window.height - (frame->bottom() + border), kHintLinePixels);
      // The cloth stays twice as long as it is wide, and as large as the window allows: it
      // spans the width or, with the hint line, the height (to a pixel, as the length is even).
      const int long_ = frame->right() - frame->left();
      const int wide = frame->bottom() - frame->top();
      EXPECT_EQ(long_, 2 * wide);
      const bool spansWidth = long_ + 2 * border >= window.width - 1;
      const bool spansHeight = wide + 2 * border + kHintLinePixels == window.height;
      EXPECT_TRUE(spansWidth || spansHeight) << long_ << " x " << wide;
    }
  }
}

}  // namespace
}  // namespace practice::table
