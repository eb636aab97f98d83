/*
 * Converts between physical pixels, logical units and twips using the held ratio; every integer
 * result is rounded to the nearest unit with lround, halves away from zero.
 */
#include "platform/qt/pixel_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/control.h"

namespace caromin {

namespace {
constexpr double kTwipsPerPixel = 15.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}  // namespace

int PixelScale::toLogical(int physical) const {
  // At ratio 1.5, 100 physical pixels give 66.67, rounded to 67.
  return static_cast<int>(std::lround(physical / ratio_));
}

QPoint PixelScale::toLogical(QPoint physical) const {
  return {toLogical(physical.x()), toLogical(physical.y())};
}

int PixelScale::toPhysical(double logical) const {
  return static_cast<int>(std::lround(logical * ratio_));
}

QPoint PixelScale::toPhysical(QPointF logical) const {
  return {toPhysical(logical.x()), toPhysical(logical.y())};
}

double PixelScale::twipsToLogicalF(int twips) const {
  return twips / kTwipsPerPixel / ratio_;
}

QRect PixelScale::twipsToLogical(const TwipRect& twips) const {
  // Round the edges, not the size, so that neighbouring controls meet without gaps.
  // Summed in 64 bits: saturated window positions must not overflow here.
  const auto edge = [this](long long t) {
    return static_cast<int>(std::lround(static_cast<double>(t) / kTwipsPerPixel / ratio_));
  };
  const int left = edge(twips.left);
  const int top = edge(twips.top);
  const int right = edge(static_cast<long long>(twips.left) + twips.width);
  const int bottom = edge(static_cast<long long>(twips.top) + twips.height);
  // At ratio 1, left 100 and width 100 twips give edges 7 and 13, so width 6; a neighbour starting
  // at 200 twips also begins at 13.
  return {left, top, right - left, bottom - top};
}

int PixelScale::pointsToLogicalPixels(double points) const {
  // Nine points at ratio 1 give 12 pixels, at ratio 2 give 6; zero or tiny sizes still give 1.
  return std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint / ratio_)));
}

}  // namespace caromin
