#pragma once
/// Where the table lies in its window: the cloth, the cushions and the rails, in screen
/// pixels. Every value is whole, so that the pixels drawn and the physics agree.
///
/// A screen pixel (px, py) is the unit square centred on the physics point (px, py): pointing
/// at a pixel reads that point. The cushion edges are the pixel columns and rows where the
/// cushions begin: column edgeLeft and everything left of it is cushion, the cloth runs from
/// edgeLeft + 1 to edgeRight - 1, and so on for the other three sides. Pointing at the first
/// cushion pixel from the cloth therefore reads the edge exactly, on every side.
#include <optional>
#include <string>

#include "practice/physics/table_physics.h"
#include "practice/table/table_options.h"

namespace practice::table {

/// The strip below the table's rails where the key hint line is drawn: 13-pixel text with
/// room above and below.
constexpr int kHintLinePixels = 18;

struct TableFrame {
  WindowRect window;
  TableGeometry geometry;  ///< cushion edges and ball diameter, whole pixels
  int cushionWidth = 0;    ///< the cushion band, outside the edges
  int railWidth = 0;       ///< the wooden rail around the cushions

  int diameter() const { return static_cast<int>(geometry.ballDiameter); }
  int left() const { return static_cast<int>(geometry.edgeLeft); }
  int top() const { return static_cast<int>(geometry.edgeTop); }
  int right() const { return static_cast<int>(geometry.edgeRight); }
  int bottom() const { return static_cast<int>(geometry.edgeBottom); }

  /// The same table in a window moved by (dx, dy).
  TableFrame movedBy(int dx, int dy) const;
};

/// The largest table with a cloth twice as long as wide that fits in the window, centred.
/// Fails, with a message, when the window is too small for balls of this diameter.
std::optional<TableFrame> frameIn(const WindowRect& window, int ballDiameter, std::string& error);

}  // namespace practice::table
