/*
 * Converts twips and points into the pixel sizes the Win32 binding lays out in.
 */
#include "platform/win32/pixel_geometry.h"

#include <algorithm>
#include <cmath>

namespace caromin {

namespace {
constexpr double kTwipsPerPixel = 15.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Summed in 64 bits: saturated window positions must not overflow here.
LONG edge(long long twips) {
  return static_cast<LONG>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}
}  // namespace

// Left 100 and width 100 twips give edges 7 and 13, a width of 6, although 100 twips alone rounds
// to 7; the next control's left edge also lands on 13.
RECT twipsToPixels(const TwipRect& twips) {
  return {edge(twips.left), edge(twips.top), edge(static_cast<long long>(twips.left) + twips.width),
          edge(static_cast<long long>(twips.top) + twips.height)};
}

int twipsToPixels(int twips) {
  return static_cast<int>(edge(twips));
}

int pointsToPixels(double points) {
  return std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint)));
}

}  // namespace caromin
