/*
 * Keeps a frameless window under the pointer: press stores the pointer's offset from the window's
 * corner in pixels and starts the drag timer, each tick re-places the window, release stops it.
 */
#include "frame/title_drag.h"

namespace caromin {

TitleDrag::TitleDrag(Window& window, Timer& dragTimer, ScreenPoint& offset,
                     std::function<CursorPos()> readCursor)
    : window_(window), timer_(dragTimer), offset_(offset), readCursor_(std::move(readCursor)) {}

void TitleDrag::press() {
  const CursorPos p = readCursor_();
  // The window's edges are in twips, held as single-precision values.
  const float leftPixels = static_cast<float>(window_.left()) / kTwipsPerPixel;
  const float topPixels = static_cast<float>(window_.top()) / kTwipsPerPixel;
  offset_.x = round16(static_cast<double>(p.x) - leftPixels);
  offset_.y = round16(static_cast<double>(p.y) - topPixels);
  timer_.setEnabled(true);
}

void TitleDrag::step() {
  const CursorPos p = readCursor_();
  // Two moves, left first then top, each keeping the other edge; pointer minus offset is scaled
  // back to twips and saturated to 32 bits.
  window_.move(sat32((static_cast<long long>(p.x) - offset_.x) * kTwipsPerPixel), window_.top());
  window_.move(window_.left(), sat32((static_cast<long long>(p.y) - offset_.y) * kTwipsPerPixel));
}

void TitleDrag::release() {
  timer_.setEnabled(false);
}

}  // namespace caromin
