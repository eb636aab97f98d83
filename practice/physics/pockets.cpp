#include "practice/physics/table_physics.h"

#include <cmath>

namespace practice {

ContactLines contactLinesOf(const TableGeometry& table) {
  const double radius = table.ballDiameter / 2;
  return {table.edgeLeft + radius, table.edgeTop + radius, table.edgeRight - radius,
          table.edgeBottom - radius};
}

std::array<Pocket, kPocketCount> pocketsOf(const TableGeometry& table) {
  const double d = table.ballDiameter;
  // The cushion lines a calibration derives: the edges moved inwards by D / 2 less K, in
  // exact arithmetic (the true diameter, nothing rounded).
  const double k = std::floor(d / 10);
  const double left = table.edgeLeft + d / 2 - k;
  const double top = table.edgeTop + d / 2 - k;
  const double right = table.edgeRight - d / 2 + k;
  const double bottom = table.edgeBottom - d / 2 + k;
  const double middleX = (right - left) / 2 + left;
  const double corner = 1.5 * d;
  const double middle = d;
  return {{
      {{left, top}, corner},
      {{middleX, top - 2 * d / 3}, middle},
      {{right, top}, corner},
      {{left, bottom}, corner},
      {{middleX, bottom + 2 * d / 3}, middle},
      {{right, bottom}, corner},
  }};
}

}  // namespace practice
