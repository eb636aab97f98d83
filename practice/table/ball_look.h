#pragma once
/// How a ball looks: its colours, and the crisp disc of pixels it covers.
///
/// In the crisp look (the default; table_painter.h also draws balls anti-aliased) a ball is a
/// disc exactly `diameter` pixels across, drawn without antialiasing, so that a
/// user pointing at its leftmost and rightmost pixels reads positions diameter - 1 apart (as
/// Caromin expects: it adds the one back). The disc's middle is put on the pixel nearest to
/// the ball's centre: with an odd diameter a ball at a whole pixel (x, y) has that pixel as its
/// middle and reaches (diameter - 1) / 2 pixels to each side; with an even diameter it reaches
/// one pixel further right and down than left and up.
#include <QColor>
#include <vector>

namespace practice::table {

struct BallLook {
  QColor colour;
  bool striped = false;  ///< 9 to 15: a white ball with a band of the colour
  QColor numberColour;
};

BallLook lookOf(int number);

/// One row of the disc: the first pixel column (from the disc's left) and how many follow.
struct DiscRow {
  int first = 0;
  int width = 0;
};

/// The rows of a disc `diameter` pixels across, top to bottom; the middle row (rows, for an
/// even diameter) spans the whole diameter.
std::vector<DiscRow> discRows(int diameter);

/// The first pixel column (or row) of the disc drawn for a ball centred at `centre`.
int discStart(double centre, int diameter);

/// The share of the unit square from (x, y) to (x + 1, y + 1) that the disc of `radius` around
/// (cx, cy) covers, from 0 to 1: what an anti-aliased ball's rim pixel shows of the ball.
double discCoverage(double cx, double cy, double radius, double x, double y);

}  // namespace practice::table
