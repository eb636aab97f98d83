#pragma once
/// The practice table's window: shows the table, strikes the cue ball towards a click, plays
/// the shot out at 60 frames a second and reports what happens (--events).
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "practice/physics/table_physics.h"
#include "practice/table/event_output.h"
#include "practice/table/layout_file.h"
#include "practice/table/table_frame.h"
#include "practice/table/table_options.h"

namespace practice::table {

/// Where the balls come from: a layout file, or random racks from a seed on.
struct RackSource {
  std::optional<std::vector<LayoutEntry>> layout;
  std::string layoutName;  ///< for the help line
  std::uint32_t seed = 0;
};

class TableWindow : public QWidget {
 public:
  /// `frame` is where the window is about to be shown; `balls` the first rack on it, drawn in
  /// `style` after every frame, shot and rack. The events go to `events` (none: not reported).
  TableWindow(const TableFrame& frame, RackSource source, std::vector<Ball> balls, BallStyle style,
              EventOutput* events);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void rerack();
  /// Re-rack and quit, for a table that does not have the keyboard focus.
  void showMenu(QPoint at);
  void strikeTowards(Vec2 target);
  void advance();
  void finishShot();
  /// Follows the window to where the screen shows it: the table's screen coordinates move
  /// with it (between shots; a shot in play finishes where it started). True if it moved.
  bool followWindow();
  void announceTable();
  void log(const std::string& line) const;
  QString helpLine() const;

  TableFrame frame_;
  RackSource source_;
  std::vector<Ball> balls_;  ///< at rest, on the table; during a shot, as last drawn
  BallStyle style_;
  EventOutput* events_;
  QPixmap table_;

  std::optional<Shot> shot_;
  Vec2 strikeFrom_;       ///< the cue ball's place when struck, to respot it near
  size_t nextEvent_ = 0;  ///< the shot's first event not reported yet
  QElapsedTimer shotClock_;
  QTimer frameTimer_;
  bool announced_ = false;  ///< the first table line is out
};

}  // namespace practice::table
