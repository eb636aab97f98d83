/*
 * Shows the table and plays shots on it. The constructor draws the empty table once into table_,
 * and each paint lays balls_ over that picture. A left click builds a Shot from the cue ball
 * towards the pointer and starts a 16 ms timer. On each tick, advance samples the shot by elapsed
 * time and reports the events reached, until finishShot settles the balls and respots a pocketed
 * cue ball. frame_ and balls_ are in screen pixels, so followWindow shifts both whenever the
 * window is found elsewhere, between shots only.
 */
#include "practice/table/table_window.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "practice/table/event_log.h"
#include "practice/table/rack.h"
#include "practice/table/table_painter.h"

namespace practice::table {

namespace {

/// The frame period: 60 frames a second.
constexpr int kFrameMs = 16;

}  // namespace

TableWindow::TableWindow(const TableFrame& frame, RackSource source, std::vector<Ball> balls,
                         BallStyle style, EventOutput* events)
    : frame_(frame),
      source_(std::move(source)),
      balls_(std::move(balls)),
      style_(style),
      events_(events) {
  setWindowTitle(QStringLiteral("Caromin practice table"));
  setWindowFlag(Qt::FramelessWindowHint);
  // The keyboard stays with Caromin's panel: the next shot's digits are typed there right
  // after a strike. Neither showing the table nor clicking it takes the focus; the table's
  // keys work when the user gives it the focus, and its menu (right click) always does.
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  setGeometry(frame_.window.x, frame_.window.y, frame_.window.width, frame_.window.height);
  setFixedSize(frame_.window.width, frame_.window.height);
  // Drawn once here; only rerack redraws it, and only for a random rack, whose help line shows the
  // seed.
  table_ = drawTable(frame_, helpLine());
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(kFrameMs);
  QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { advance(); });
}

QString TableWindow::helpLine() const {
  // A layout is named by its file name alone, without its directory.
  const QString rack =
      source_.layout ? QStringLiteral("layout %1")
                           .arg(QFileInfo(QString::fromStdString(source_.layoutName)).fileName())
                     : QStringLiteral("seed %1").arg(source_.seed);
  return rack + QStringLiteral(
                    "   ·   click: strike towards the pointer   ·   right click: menu   ·   "
                    "R: re-rack   ·   Esc: quit");
}

void TableWindow::log(const std::string& line) const {
  // Nothing is written without an output, or for an empty line.
  if (events_ == nullptr || line.empty()) return;
  events_->write(line);
}

void TableWindow::announceTable() {
  // The seed is reported only for a random rack.
  log(tableLine(frame_, pocketsOf(frame_.geometry), balls_,
                source_.layout ? std::nullopt : std::optional<std::uint32_t>(source_.seed)));
}

void TableWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, table_);
  drawBalls(painter, frame_, balls_, style_);
  painter.end();
  // The first paint defers one call to the event loop. By then the window has been placed,
  // followWindow moves the table to that place, and the first table line gives its real screen
  // coordinates.
  if (!announced_) {
    // Once the table is on the screen, where the window really is: scripts point from it.
    announced_ = true;
    QTimer::singleShot(0, this, [this] {
      followWindow();
      announceTable();
    });
  }
}

void TableWindow::moveEvent(QMoveEvent*) {
  // Moves during a shot are ignored, and finishShot catches up. Before the first announcement the
  // coordinates follow but no line is written.
  if (!shot_ && followWindow() && announced_) announceTable();
}

bool TableWindow::followWindow() {
  // E.g. a frame made for a window at (0, 0) but shown at (10, 30) gives dx = 10 and dy = 30, and
  // every edge and ball moves by that.
  const QPoint at = mapToGlobal(QPoint(0, 0));
  const int dx = at.x() - frame_.window.x;
  const int dy = at.y() - frame_.window.y;
  if (dx == 0 && dy == 0) return false;
  frame_ = frame_.movedBy(dx, dy);
  for (Ball& b : balls_) b.position = Vec2{b.position.x + dx, b.position.y + dy};
  // The picture is drawn in window pixels and stays as it is.
  return true;
}

void TableWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The menu opens even during a shot; a re-rack from it drops the shot.
    showMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton || shot_) return;
  const QPointF at = event->globalPosition();
  // globalPosition is in screen pixels, like the frame, and the target is rounded to the pixel
  // under the pointer.
  strikeTowards(Vec2{std::round(at.x()), std::round(at.y())});
}

void TableWindow::strikeTowards(Vec2 target) {
  const auto cue = std::find_if(balls_.begin(), balls_.end(),
                                [](const Ball& b) { return b.number == 0 && b.onTable; });
  // With no cue ball on the table, or a click on its centre (which gives no direction), nothing is
  // struck.
  if (cue == balls_.end() || cue->position == target) return;
  strikeFrom_ = cue->position;
  log(strikeLine(cue->position, target));
  // The returned Shot gives the balls at any time and the events with their times; advance replays
  // them against shotClock_.
  shot_ = strike(frame_.geometry, PhysicsParams{}, balls_, target);
  nextEvent_ = 0;
  shotClock_.start();
  frameTimer_.start();
}

void TableWindow::advance() {
  if (!shot_) return;
  // t is clamped to the shot's duration, so the last frame shows the balls exactly as they end.
  const double t =
      std::min(static_cast<double>(shotClock_.nsecsElapsed()) / 1e9, shot_->duration());
  const auto& events = shot_->events();
  // Events are reported in order up to t, with nextEvent_ remembering where the previous frame
  // stopped.
  while (nextEvent_ < events.size() && events[nextEvent_].time <= t) {
    log(shotEventLine(events[nextEvent_++]));
  }
  balls_ = shot_->ballsAt(t);
  if (t >= shot_->duration()) finishShot();
  update();
}

void TableWindow::finishShot() {
  frameTimer_.stop();
  const double duration = shot_->duration();
  // Reports any events still left, so each one is out before the rest line.
  for (const auto& events = shot_->events(); nextEvent_ < events.size(); ++nextEvent_) {
    log(shotEventLine(events[nextEvent_]));
  }
  balls_ = shot_->ballsAt(duration);
  shot_.reset();
  // Pocketed balls leave the list and velocities are cleared, keeping balls_ at rest and on the
  // table between shots.
  std::erase_if(balls_, [](const Ball& b) { return !b.onTable; });
  for (Ball& b : balls_) b.velocity = {};
  // A pocketed cue ball comes back where it was struck from, or the nearest free place.
  const bool cueOn =
      std::any_of(balls_.begin(), balls_.end(), [](const Ball& b) { return b.number == 0; });
  // With no free spot the cue ball stays off until a re-rack. Otherwise it goes to the front of
  // the list, where the racks put the cue ball.
  if (!cueOn) {
    if (const auto spot = freeSpotNear(balls_, frame_, strikeFrom_)) {
      balls_.insert(balls_.begin(), restingBall(0, *spot));
      log(respotLine(balls_.front()));
    }
  }
  log(restLine(duration, balls_));
  // Any window move made during the shot is applied now.
  if (followWindow()) announceTable();
}

void TableWindow::rerack() {
  // A re-rack during a shot drops it without reporting its remaining events.
  frameTimer_.stop();
  shot_.reset();
  if (source_.layout) {
    std::string error;
    // The layout fitted this table when the program started; the table has not changed size.
    balls_ = placeLayout(*source_.layout, frame_, error).value_or(std::vector<Ball>{});
  } else {
    // The seed steps on, wrapping from 4294967295 to 0. The help line shows the seed, so the
    // picture is redrawn.
    ++source_.seed;
    balls_ = randomRack(frame_, source_.seed);
    table_ = drawTable(frame_, helpLine());
  }
  // The new rack is placed on frame_, moved with the window if it has moved, and then announced.
  followWindow();
  announceTable();
  update();
}

void TableWindow::showMenu(QPoint at) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Re-rack\tR"), this, [this] { rerack(); });
  menu.addAction(QStringLiteral("Quit the table\tEsc"), this, [this] { close(); });
  // exec blocks until an action is picked or the menu is closed.
  menu.exec(at);
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
  // Keys arrive only once the user has given the window the focus, since the constructor refuses
  // it otherwise.
  switch (event->key()) {
    case Qt::Key_R:
    case Qt::Key_Space:
      rerack();
      return;
    case Qt::Key_Escape:
    case Qt::Key_Q:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace practice::table
