#include "platform/qt/shot_path_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace caromin {

namespace {

/// The dark edge around each light line: one pixel on either side.
constexpr double kEdgeWidth = 3;
constexpr double kLineWidth = 1;

QPointF pointOf(PathPoint p, QPoint origin) {
  // A pixel's centre is a whole number; aliased drawing puts (x, y) on pixel (x, y).
  return {p.x - origin.x(), p.y - origin.y()};
}

bool finite(PathPoint p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

/// The rectangle of screen pixels that every element of `path` lies in, with room for marks.
QRect extentOf(const ShotPath& path, double markSize) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  const auto take = [&](PathPoint p, double reach) {
    if (!finite(p) || !std::isfinite(reach)) return;
    left = std::min(left, p.x - reach);
    top = std::min(top, p.y - reach);
    right = std::max(right, p.x + reach);
    bottom = std::max(bottom, p.y + reach);
  };
  for (const PathLine& l : path.lines) {
    take(l.from, 0);
    take(l.to, 0);
  }
  for (const PathCircle& c : path.ghostBalls) take(c.centre, c.diameter / 2);
  for (const PathCircle& c : path.foundBalls) take(c.centre, c.diameter / 2);
  for (const PathMark& m : path.marks) take(m.at, markSize);
  if (left > right) return {};
  const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
  const int margin = static_cast<int>(kEdgeWidth) + 1;
  return QRect(QPoint(clampInt(std::floor(left)) - margin, clampInt(std::floor(top)) - margin),
               QPoint(clampInt(std::ceil(right)) + margin, clampInt(std::ceil(bottom)) + margin));
}

}  // namespace

ShotPathPicture drawShotPath(const ShotPath& path, QRect screen) {
  const double diameter =
      std::isfinite(path.ballDiameter) ? std::clamp(path.ballDiameter, 6.0, 200.0) : 20.0;
  const double markSize = diameter / 2;
  const QRect area = extentOf(path, markSize).intersected(screen);
  if (area.isEmpty()) return {};
  ShotPathPicture picture{QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft()};
  picture.image.fill(Qt::transparent);
  QPainter painter(&picture.image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const QPoint origin = area.topLeft();

  // Every shape twice: all the dark edges first, then the light lines over them, so that a
  // line crossing another is never cut by its edge.
  const auto drawAll = [&](double width, bool edge) {
    const auto pen = [&](QRgb light) {
      QPen p(QColor::fromRgba(edge ? kPathEdge : light), width);
      p.setCapStyle(Qt::RoundCap);
      p.setJoinStyle(Qt::RoundJoin);
      painter.setPen(p);
    };
    pen(kPathLight);
    for (const PathLine& l : path.lines)
      if (finite(l.from) && finite(l.to))
        painter.drawLine(pointOf(l.from, origin), pointOf(l.to, origin));
    for (const PathCircle& c : path.ghostBalls)
      if (finite(c.centre))
        painter.drawEllipse(pointOf(c.centre, origin), c.diameter / 2, c.diameter / 2);
    for (const PathMark& m : path.marks) {
      if (!finite(m.at)) continue;
      const QPointF at = pointOf(m.at, origin);
      const double r = markSize / 2;
      switch (m.kind) {
        case PathMarkKind::Bank: {
          // A small diamond on the cushion line.
          QPainterPath diamond;
          diamond.moveTo(at + QPointF(0, -r));
          diamond.lineTo(at + QPointF(r, 0));
          diamond.lineTo(at + QPointF(0, r));
          diamond.lineTo(at + QPointF(-r, 0));
          diamond.closeSubpath();
          painter.drawPath(diamond);
          break;
        }
        case PathMarkKind::Pocket:
          // A ring as large as the ball, with a cross at the point aimed at.
          painter.drawEllipse(at, diameter / 2, diameter / 2);
          painter.drawLine(at + QPointF(-r, 0), at + QPointF(r, 0));
          painter.drawLine(at + QPointF(0, -r), at + QPointF(0, r));
          break;
        case PathMarkKind::NotFound:
          pen(kPathMissing);
          painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
          painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
          pen(kPathLight);
          break;
      }
    }
    pen(kPathFound);
    for (const PathCircle& c : path.foundBalls)
      if (finite(c.centre))
        painter.drawEllipse(pointOf(c.centre, origin), c.diameter / 2, c.diameter / 2);
  };
  drawAll(kEdgeWidth, true);
  drawAll(kLineWidth, false);
  painter.end();
  return picture;
}

}  // namespace caromin
