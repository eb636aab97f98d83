#include "practice/table/table_painter.h"

#include <QFont>
#include <QImage>
#include <QPolygonF>
#include <QRgb>
#include <algorithm>
#include <cmath>

#include "practice/table/ball_look.h"

namespace practice::table {

namespace {

const QColor kFloor(0x1C, 0x1C, 0x20);
const QColor kRail(0x6A, 0x3B, 0x1F);
const QColor kRailShade(0x4E, 0x2A, 0x15);
const QColor kCushion(0x0F, 0x55, 0x2E);
const QColor kCloth(0x1D, 0x7F, 0x47);
const QColor kHole(0x08, 0x08, 0x08);
const QColor kSight(0xE8, 0xDC, 0xB8);
const QColor kHelpText(0xE0, 0xC8, 0xA0);

/// A rectangle of whole pixels given by its first and last pixel, in window pixels.
QRect pixels(int firstX, int firstY, int lastX, int lastY) {
  return QRect(QPoint(firstX, firstY), QPoint(lastX, lastY));
}

/// The openings the pockets cut into the cushions, as the physics places their mouths: a
/// corner pocket is open along each of its two cushions from the corner to one radius plus
/// its mouth half width (where a ball touching the cushion still drops); a middle pocket is
/// open by its mouth half width to each side. The jaws slant back to the hole at 45 degrees.
void drawPocketOpenings(QPainter& painter, const TableFrame& frame) {
  const auto pockets = pocketsOf(frame.geometry);
  const double r = frame.geometry.ballDiameter / 2;
  const double c = frame.cushionWidth;
  const double l = frame.geometry.edgeLeft;
  const double t = frame.geometry.edgeTop;
  const double rt = frame.geometry.edgeRight;
  const double b = frame.geometry.edgeBottom;
  // Corner pocket at edge corner (x, y); sx, sy point from the corner into the cloth.
  const auto corner = [&](const Pocket& p, double x, double y, double sx, double sy) {
    const double open = r + p.mouthHalfWidth;
    QPolygonF jaw;
    jaw << QPointF(x + sx * open, y) << QPointF(x + sx * (open - c), y - sy * c)
        << QPointF(x - sx * c, y - sy * c) << QPointF(x - sx * c, y + sy * (open - c))
        << QPointF(x, y + sy * open) << QPointF(x, y);
    painter.drawPolygon(jaw);
    const double hole = 1.1 * frame.geometry.ballDiameter;
    painter.drawEllipse(QPointF(x - sx * c * 0.6, y - sy * c * 0.6), hole, hole);
  };
  // Middle pocket on the cushion at edge y; sy points into the cloth.
  const auto middle = [&](const Pocket& p, double y, double sy) {
    const double x = p.point.x;
    const double open = p.mouthHalfWidth;
    QPolygonF jaw;
    jaw << QPointF(x - open, y) << QPointF(x + open, y) << QPointF(x + open - 0.3 * c, y - sy * c)
        << QPointF(x - open + 0.3 * c, y - sy * c);
    painter.drawPolygon(jaw);
    const double hole = 0.95 * frame.geometry.ballDiameter;
    painter.drawEllipse(QPointF(x, y - sy * c), hole, hole);
  };
  corner(pockets[0], l, t, 1, 1);
  middle(pockets[1], t, 1);
  corner(pockets[2], rt, t, -1, 1);
  corner(pockets[3], l, b, 1, -1);
  middle(pockets[4], b, -1);
  corner(pockets[5], rt, b, -1, -1);
}

}  // namespace

QPixmap drawTable(const TableFrame& frame, const QString& help) {
  QPixmap pixmap(frame.window.width, frame.window.height);
  pixmap.setDevicePixelRatio(1);
  pixmap.fill(kFloor);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Window pixels from screen pixels.
  const int ox = frame.window.x;
  const int oy = frame.window.y;
  const int l = frame.left() - ox;
  const int t = frame.top() - oy;
  const int r = frame.right() - ox;
  const int b = frame.bottom() - oy;
  const int c = frame.cushionWidth;
  const int w = frame.railWidth;

  painter.fillRect(pixels(l - c - w + 1, t - c - w + 1, r + c + w - 1, b + c + w - 1), kRailShade);
  painter.fillRect(pixels(l - c - w + 3, t - c - w + 3, r + c + w - 3, b + c + w - 3), kRail);
  // The cushion band ends with the edge pixels; the cloth lies strictly inside them.
  painter.fillRect(pixels(l - c + 1, t - c + 1, r + c - 1, b + c - 1), kCushion);
  painter.fillRect(pixels(l + 1, t + 1, r - 1, b - 1), kCloth);

  // Sights on the rails, at every eighth of the length and every quarter of the width.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSight);
  const double sightOut = c + w / 2.0;
  for (int i = 1; i < 8; ++i) {
    if (i == 4) continue;  // the middle pockets
    const double x = l + (r - l) * i / 8.0;
    painter.drawEllipse(QPointF(x + 0.5, t - sightOut + 0.5), 1.5, 1.5);
    painter.drawEllipse(QPointF(x + 0.5, b + sightOut + 0.5), 1.5, 1.5);
  }
  for (int i = 1; i < 4; ++i) {
    const double y = t + (b - t) * i / 4.0;
    painter.drawEllipse(QPointF(l - sightOut + 0.5, y + 0.5), 1.5, 1.5);
    painter.drawEllipse(QPointF(r + sightOut + 0.5, y + 0.5), 1.5, 1.5);
  }

  // The pockets, in screen coordinates: a pixel's centre is the physics point of its number.
  painter.save();
  painter.translate(-ox + 0.5, -oy + 0.5);
  painter.setBrush(kHole);
  drawPocketOpenings(painter, frame);
  painter.restore();

  // The hint line goes on the floor below the table, in the strip the frame leaves for it.
  if (!help.isEmpty()) {
    QFont font = painter.font();
    font.setPixelSize(kHintLinePixels - 5);
    painter.setFont(font);
    painter.setPen(kHelpText);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.drawText(pixels(0, b + c + w, frame.window.width - 1, frame.window.height - 1),
                     Qt::AlignCenter, help);
  }
  return pixmap;
}

namespace {

const QColor kStripeWhite(0xF6, 0xF4, 0xEA);

/// The font of the balls' numbers: half a ball high, bold.
QFont numberFont(const QPainter& painter, double diameter) {
  QFont font = painter.font();
  font.setPixelSize(std::max(7, static_cast<int>(std::lround(diameter * 0.5))));
  font.setBold(true);
  return font;
}

void drawCrispBalls(QPainter& painter, const TableFrame& frame, const std::vector<Ball>& balls) {
  const int d = frame.diameter();
  const std::vector<DiscRow> rows = discRows(d);
  const double middle = (d - 1) / 2.0;
  painter.setFont(numberFont(painter, d));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Ball& ball : balls) {
    if (!ball.onTable) continue;
    const int x0 = discStart(ball.position.x, d) - frame.window.x;
    const int y0 = discStart(ball.position.y, d) - frame.window.y;
    const BallLook look = lookOf(ball.number);
    for (int row = 0; row < d; ++row) {
      const DiscRow& span = rows[static_cast<size_t>(row)];
      const bool band = look.striped && std::abs(row - middle) <= d * 0.28;
      const QColor colour = look.striped && !band ? kStripeWhite : look.colour;
      painter.fillRect(QRect(x0 + span.first, y0 + row, span.width, 1), colour);
    }
    if (ball.number > 0) {
      painter.setPen(look.numberColour);
      painter.drawText(QRect(x0, y0, d, d), Qt::AlignCenter, QString::number(ball.number));
    }
  }
}

/// One ball as a smooth disc of the table's exact diameter around its exact centre. It is
/// painted into a layer of whole pixels: first the disc, each pixel's alpha the share of it the
/// ball covers (worked out exactly: QPainter's antialiasing puts an edge some thousandths of a
/// pixel outwards, a ball a hundredth of a pixel too wide), then the ball's colours, band and
/// number atop it, which keeps that alpha. Laid on the cloth, a rim pixel mixes the ball's own
/// colours with the cloth once, in proportion to the ball's share of it.
void drawAntialiasedBall(QPainter& painter, const TableFrame& frame, const Ball& ball,
                         const QFont& font) {
  const double d = frame.geometry.ballDiameter;
  const double r = d / 2;
  // In window pixels: pixel n's centre is the physics point n, so the point n lies at n + 0.5.
  const double cx = ball.position.x - frame.window.x + 0.5;
  const double cy = ball.position.y - frame.window.y + 0.5;
  const int x0 = static_cast<int>(std::floor(cx - r)) - 1;
  const int y0 = static_cast<int>(std::floor(cy - r)) - 1;
  const int side = static_cast<int>(std::ceil(d)) + 3;
  const BallLook look = lookOf(ball.number);
  const QColor base = look.striped ? kStripeWhite : look.colour;
  QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
  for (int j = 0; j < side; ++j) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(j));
    for (int i = 0; i < side; ++i) {
      const double share = discCoverage(cx, cy, r, x0 + i, y0 + j);
      const int alpha = static_cast<int>(std::lround(255 * share));
      line[i] = qPremultiply(qRgba(base.red(), base.green(), base.blue(), alpha));
    }
  }
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(-x0, -y0);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    if (look.striped) {
      // The band: the rows within 0.28 of a diameter of the middle, as on a crisp ball.
      const double half = d * 0.28;
      p.fillRect(QRectF(x0, cy - half, side, 2 * half), look.colour);
    }
    if (ball.number > 0) {
      p.setFont(font);
      p.setPen(look.numberColour);
      p.drawText(QRectF(cx - r, cy - r, d, d), Qt::AlignCenter, QString::number(ball.number));
    }
  }
  painter.drawImage(QPoint(x0, y0), layer);
}

}  // namespace

void drawBalls(QPainter& painter, const TableFrame& frame, const std::vector<Ball>& balls,
               BallStyle style) {
  if (style == BallStyle::Crisp) {
    drawCrispBalls(painter, frame, balls);
    return;
  }
  const QFont font = numberFont(painter, frame.geometry.ballDiameter);
  for (const Ball& ball : balls)
    if (ball.onTable) drawAntialiasedBall(painter, frame, ball, font);
}

}  // namespace practice::table
