#include "practice/table/table_frame.h"

#include <algorithm>
#include <cmath>

namespace practice::table {

namespace {

/// The shortest cloth, in ball diameters: room for a rack of eight balls and a shot.
constexpr int kMinClothDiameters = 7;

}  // namespace

TableFrame TableFrame::movedBy(int dx, int dy) const {
  TableFrame moved = *this;
  moved.window.x += dx;
  moved.window.y += dy;
  moved.geometry.edgeLeft += dx;
  moved.geometry.edgeRight += dx;
  moved.geometry.edgeTop += dy;
  moved.geometry.edgeBottom += dy;
  return moved;
}

TableFrame frameAround(const TableGeometry& geometry, const WindowRect& window) {
  TableFrame frame;
  frame.window = window;
  frame.geometry = geometry;
  frame.cushionWidth = std::max(6, static_cast<int>(std::lround(0.7 * geometry.ballDiameter)));
  frame.railWidth = std::max(12, static_cast<int>(std::lround(1.3 * geometry.ballDiameter)));
  return frame;
}

std::optional<TableFrame> frameIn(const WindowRect& window, int ballDiameter, std::string& error) {
  TableGeometry sized;
  sized.ballDiameter = ballDiameter;
  TableFrame frame = frameAround(sized, window);
  const int border = frame.cushionWidth + frame.railWidth;
  // The cloth spans edgeRight - edgeLeft between the edges; the edge pixels are cushion. The
  // hint line keeps its strip below the rails, whatever the window's shape.
  const int roomWide = window.width - 2 * border;
  const int roomHigh = window.height - 2 * border - kHintLinePixels;
  int high = std::min(roomHigh, roomWide / 2);
  if (high < kMinClothDiameters * ballDiameter) {
    error = "the window (" + std::to_string(window.width) + "x" + std::to_string(window.height) +
            ") is too small for a table with balls of " + std::to_string(ballDiameter) +
            " px: it needs at least " +
            std::to_string(2 * kMinClothDiameters * ballDiameter + 2 * border) + "x" +
            std::to_string(kMinClothDiameters * ballDiameter + 2 * border + kHintLinePixels) +
            " pixels";
    return std::nullopt;
  }
  const int wide = 2 * high;
  const int left = window.x + (window.width - wide) / 2;
  // Centred in the window, unless that leaves the hint line too little room below.
  const int top = window.y + std::min((window.height - high) / 2,
                                      window.height - kHintLinePixels - border - high);
  frame.geometry.edgeLeft = left;
  frame.geometry.edgeRight = left + wide;
  frame.geometry.edgeTop = top;
  frame.geometry.edgeBottom = top + high;
  frame.geometry.ballDiameter = ballDiameter;
  return frame;
}

}  // namespace practice::table
