#pragma once
/// Finds the table on a copy of the screen around the pointer: the four cushion edges to a
/// fraction of a pixel and the diameter of the balls on the cloth, so that calibrating needs one
/// key instead of six pointings. The edges are in the pointing keys' sense: each edge is the
/// first cushion pixel counted from the cloth, so that on a crisp table the whole-pixel values
/// are exactly what careful pointing gives.
#include <optional>
#include <variant>

#include "platform/screen_image.h"
#include "state/program_state.h"

namespace caromin {

/// The four edges, in screen pixels: a pixel's centre is at whole coordinates. On an
/// anti-aliased table the cloth ends half a pixel inside each edge.
struct TableEdges {
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
};

/// The whole pixels the calibration window's six fields would get: each edge the first cushion
/// pixel from the cloth, the diameter field the found diameter rounded, less one (what pointing
/// at a ball's outermost pixels gives).
struct TableFields {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  std::optional<int> diameter;
};

struct FoundTable {
  TableEdges edges;
  std::optional<double> diameter;  ///< none when no ball was found on the cloth
  TableFields fields;
};

enum class TableRefusal {
  noCloth,           ///< the pointer is not on a plain cloth
  cutByImageEdge,    ///< the table reaches past the copy of the screen
  twoColouredCloth,  ///< beyond an "edge" lies more cloth of another colour
  covered,           ///< a window covers part of the table
};

/// The table whose cloth lies under `pointer` in `image`. The work is bounded whatever the
/// image holds: a few hundred lines walked from the pointer, and one pass over every few rows
/// of the cloth for the balls.
std::variant<FoundTable, TableRefusal> findTable(const ScreenImage& image, PrecisePoint pointer);

}  // namespace caromin
