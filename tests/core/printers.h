/*
 * Gives googletest a PrintTo overload for four of Caromin's value types, found by
 * argument-dependent lookup in namespace caromin, so a failed comparison shows points as (x, y), a
 * rectangle as origin and size, and a table calibration field by field.
 */
#pragma once
// Readable failure messages for Caromin's own value types.
#include <ostream>

#include "platform/desktop.h"
#include "state/program_state.h"

namespace caromin {

inline void PrintTo(const ScreenPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const CursorPos& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

// Cushions print as left..right and top..bottom, and the middle pockets as one x with the top and
// bottom y split by a slash.
inline void PrintTo(const TableCalibration& t, std::ostream* os) {
  *os << "{ball " << t.ballDiameter << ", cushions x " << t.leftCushionX << ".." << t.rightCushionX
      << " y " << t.topCushionY << ".." << t.bottomCushionY << ", middle pockets x "
      << t.middlePocketX << " y " << t.topMiddlePocketY << "/" << t.bottomMiddlePocketY
      << ", dwell " << t.dwellSeconds << " s}";
}

}  // namespace caromin
