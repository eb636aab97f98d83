#pragma once
/// Where the table lies in its window: the cloth, the cushions and the rails, in screen
/// pixels. On the practice table every value is whole, so that the pixels drawn and the physics
/// agree.
///
/// A screen pixel (px, py) is the unit square centred on the physics point (px, py): pointing
/// at a pixel reads that point. The cushion edges are the pixel columns and rows where the
/// cushions begin: column edgeLeft and everything left of it is cushion, the cloth runs from
/// edgeLeft + 1 to edgeRight - 1, and so on for the other three sides. Pointing at the first
/// cushion pixel from the cloth therefore reads the edge exactly, on every side.
#include <cmath>
#include <optional>
#include <string>

#include "practice/physics/table_physics.h"
#include "practice/table/table_options.h"

namespace practice::table {

/// The strip below the table's rails where the key hint line is drawn: 13-pixel text with
/// room above and below.
constexpr int kHintLinePixels = 18;

/// The pixel n holding `x`: it covers n - 0.5 up to n + 0.5.
inline int nearestPixel(double x) {
  return static_cast<int>(std::floor(x + 0.5));
}

struct TableFrame {
  WindowRect window;
  TableGeometry geometry;  ///< cushion edges and ball diameter, whole on the practice table
  int cushionWidth = 0;    ///< the cushion band, outside the edges
  int railWidth = 0;       ///< the wooden rail around the cushions

  int diameter() const { return static_cast<int>(geometry.ballDiameter); }
  /// The edge pixels. A table of the accuracy benchmark has edges between pixels: the cushion
  /// then begins at the pixel that holds the edge, the one a user pointing at it reads.
  int left() const { return nearestPixel(geometry.edgeLeft); }
  int top() const { return nearestPixel(geometry.edgeTop); }
  int right() const { return nearestPixel(geometry.edgeRight); }
  int bottom() const { return nearestPixel(geometry.edgeBottom); }

  /// The same table in a window moved by (dx, dy).
  TableFrame movedBy(int dx, int dy) const;
};

/// A table of `geometry` (its edges may lie between pixels) drawn in `window`, with cushions
/// and rails as wide as they are for its ball diameter.
TableFrame frameAround(const TableGeometry& geometry, const WindowRect& window);

/// The largest table with a cloth twice as long as wide that fits in the window, centred.
/// Fails, with a message, when the window is too small for balls of this diameter.
std::optional<TableFrame> frameIn(const WindowRect& window, int ballDiameter, std::string& error);

}  // namespace practice::table
