#pragma once
/// A copy of screen pixels: what Caromin reads of the screen to find balls to a fraction of a
/// pixel. Plain data, so the finder and its tests need no desktop.
#include <cstdint>
#include <vector>

#include "platform/desktop.h"

namespace caromin {

/// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr int redOf(Rgb c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
inline constexpr int greenOf(Rgb c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int blueOf(Rgb c) {
  return static_cast<int>(c & 0xFF);
}
inline constexpr Rgb packRgb(int r, int g, int b) {
  return static_cast<Rgb>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}

/// The pixels of a screen rectangle, row by row from the top left. `area` is in screen pixels:
/// the pixel at screen (x, y) is `at(x, y)`.
struct ScreenImage {
  PixelRect area;
  std::vector<Rgb> pixels;  ///< area.width * area.height colours

  bool contains(int x, int y) const {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
  }
  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(area.width) +
                  static_cast<std::size_t>(x - area.x)];
  }
};

}  // namespace caromin
