#include "practice/table/ball_look.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace practice::table {

BallLook lookOf(int number) {
  // The usual colours of a pool set: 1 yellow, 2 blue, 3 red, 4 purple, 5 orange, 6 green
  // (lighter than the cloth, to stand out on it), 7 maroon, 8 black; 9 to 15 the same colours
  // as stripes.
  static const std::array<QColor, 8> kColours = {
      QColor(0xF2, 0xC0, 0x1E), QColor(0x1F, 0x4F, 0xC0), QColor(0xD0, 0x22, 0x2C),
      QColor(0x5E, 0x2A, 0x8A), QColor(0xF0, 0x78, 0x14), QColor(0x5C, 0xC8, 0x4A),
      QColor(0x80, 0x1E, 0x1E), QColor(0x14, 0x14, 0x14)};
  if (number <= 0) return {QColor(0xF6, 0xF4, 0xEA), false, QColor(0x20, 0x20, 0x20)};
  const bool striped = number > 8;
  const QColor colour = kColours[static_cast<size_t>((number - 1) % 8)];
  const bool light = number % 8 == 1 || number % 8 == 5 || number % 8 == 6;  // dark numbers
  return {colour, striped, light ? QColor(0x10, 0x10, 0x10) : QColor(Qt::white)};
}

std::vector<DiscRow> discRows(int diameter) {
  // A pixel belongs to the disc when its centre lies within the radius of the disc's middle.
  const double middle = (diameter - 1) / 2.0;
  const double radius = diameter / 2.0;
  std::vector<DiscRow> rows;
  for (int row = 0; row < diameter; ++row) {
    const double dy = row - middle;
    const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
    // Columns whose centre offset |column - middle| is at most `half`.
    const int first = static_cast<int>(std::ceil(middle - half - 1e-9));
    rows.push_back({first, diameter - 2 * first});
  }
  return rows;
}

int discStart(double centre, int diameter) {
  return static_cast<int>(std::floor(centre - (diameter - 1) / 2.0 + 0.5));
}

double discCoverage(double cx, double cy, double radius, double x, double y) {
  if (!(radius > 0)) return 0;
  // Wholly outside or wholly inside: the square's nearest and farthest points.
  const double nearX = std::clamp(cx, x, x + 1) - cx;
  const double nearY = std::clamp(cy, y, y + 1) - cy;
  if (nearX * nearX + nearY * nearY >= radius * radius) return 0;
  const double farX = std::max(std::abs(x - cx), std::abs(x + 1 - cx));
  const double farY = std::max(std::abs(y - cy), std::abs(y + 1 - cy));
  if (farX * farX + farY * farY <= radius * radius) return 1;
  // On the rim: thin rows across the square, each the exact length of the chord inside it.
  constexpr int kRows = 64;
  double covered = 0;
  for (int k = 0; k < kRows; ++k) {
    const double dy = y + (k + 0.5) / kRows - cy;
    const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
    covered += std::max(0.0, std::min(x + 1, cx + half) - std::max(x, cx - half));
  }
  return covered / kRows;
}

}  // namespace practice::table
