#pragma once
/// Draws the table and its balls, pixel for pixel where the physics puts them.
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <vector>

#include "practice/physics/table_physics.h"
#include "practice/table/table_frame.h"
#include "practice/table/table_options.h"

namespace practice::table {

/// The table without balls, for the whole window: floor, rails, cushions, cloth, pockets and
/// a line of help in the bottom rail.
QPixmap drawTable(const TableFrame& frame, const QString& help);

/// The balls on the table into a painter on the window (window pixels, no transform): crisp
/// discs (ball_look.h) or anti-aliased ones at their exact centres.
void drawBalls(QPainter& painter, const TableFrame& frame, const std::vector<Ball>& balls,
               BallStyle style = BallStyle::Crisp);

}  // namespace practice::table
