#pragma once
/// The one place where the program's physical screen pixels meet Qt's logical coordinates.
/// The program works in physical pixels (the pixels the game draws) and lays its windows out
/// in twips at 15 per physical pixel; on a scaled display (QT_SCALE_FACTOR, high DPI) Qt
/// places widgets in logical units, so every position and size passes through here.
#include <QPoint>
#include <QRect>

namespace caromin {

struct TwipRect;

class PixelScale {
 public:
  /// `ratio` is the primary screen's device pixel ratio: physical pixels per logical unit.
  explicit PixelScale(double ratio = 1.0) : ratio_(ratio > 0 ? ratio : 1.0) {}

  double ratio() const { return ratio_; }

  /// Physical pixels to logical units, rounded to the nearest unit.
  int toLogical(int physical) const;
  QPoint toLogical(QPoint physical) const;
  /// Logical units to physical pixels.
  int toPhysical(double logical) const;
  QPoint toPhysical(QPointF logical) const;

  /// A window or control rectangle in twips as a widget geometry in logical units.
  QRect twipsToLogical(const TwipRect& twips) const;
  /// A length in twips as logical units (for line ends and the like).
  double twipsToLogicalF(int twips) const;
  /// A font size in points as a pixel size in logical units, at 96 physical pixels per inch
  /// (15 twips per pixel), so that text keeps its place in the twip layout.
  int pointsToLogicalPixels(double points) const;

 private:
  double ratio_;
};

}  // namespace caromin
