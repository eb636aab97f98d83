/*
 * Plays a shot with event-driven, closed-form physics and records it for replay. strike()
 * validates the input, sizes the Shot's per-ball vectors and hands them to Play, whose run() loop
 * repeats two steps: findNext() picks the earliest rest, cushion or contact of all balls (through
 * timeToRoll and firstContact), and resolve() applies it. Each change of motion appends an Event
 * and opens or closes a Segment in the Shot. Shot::ballsAt later rebuilds any moment from those
 * Segments alone. Play indexes motion_, segments_ and pocketedAt_ by the same ball index, so
 * strike() must size them all before constructing Play.
 */
#include "practice/physics/table_physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "practice/physics/event_times.h"

namespace practice {

namespace {

// Means "no event": findNext returns it when no ball moves, which ends run(), and it is the open
// end of a segment that no later event has closed.
constexpr double kNever = std::numeric_limits<double>::infinity();

/// A speed left by an impact below this share of the speeds before it is rounding noise: the
/// ball stops there (a straight hit leaves the striking ball dead).
constexpr double kDeadSpeedShare = 1e-9;

bool finite(Vec2 a) {
  return std::isfinite(a.x) && std::isfinite(a.y);
}

/// Distance rolled after `elapsed` seconds, stopping when the speed reaches 0.
double rolled(double speed, double deceleration, double elapsed) {
  // Elapsed time is clamped to [0, speed / deceleration], so a ball never rolls back. With speed
  // 1600 and deceleration 400 it stops after 4 s, having rolled 1600·4 − 0.5·400·16 = 3200 px; any
  // later elapsed time also gives 3200, and a negative one gives 0.
  const double t = std::clamp(elapsed, 0.0, speed / deceleration);
  return speed * t - 0.5 * deceleration * t * t;
}

// Balls that are off the table may hold any position; only balls on the table need finite centres.
bool validInput(const TableGeometry& table, const PhysicsParams& params,
                const std::vector<Ball>& balls, Vec2 target) {
  for (double v : {table.edgeLeft, table.edgeTop, table.edgeRight, table.edgeBottom,
                   table.ballDiameter, params.rollingDeceleration, params.cushionRestitution,
                   params.strikeSpeed, target.x, target.y})
    if (!std::isfinite(v)) return false;
  const ContactLines lines = contactLinesOf(table);
  // Needs a positive diameter and a table at least one diameter wide and tall. A contact rectangle
  // of zero width or height is still accepted.
  if (!(table.ballDiameter > 0) || lines.right < lines.left || lines.bottom < lines.top)
    return false;
  if (!(params.rollingDeceleration > 0) || !(params.strikeSpeed > 0)) return false;
  if (params.cushionRestitution < 0 || params.cushionRestitution > 1) return false;
  return std::all_of(balls.begin(), balls.end(),
                     [](const Ball& b) { return !b.onTable || finite(b.position); });
}

/// What happens next, and to whom.
struct NextEvent {
  // Stays kNever when nothing is scheduled; `other` is only used by Contact, and `cushion` holds a
  // Cushion value cast to int.
  double time = kNever;
  EventKind kind = EventKind::Rest;
  std::size_t ball = 0;
  std::size_t other = 0;
  int cushion = 0;
};

/// A ball's present state: at rest at `origin`, or rolling from it since `start`.
struct Motion {
  // `direction` is a unit vector while moving. `onTable` becomes false once the ball is pocketed,
  // and contactOf then skips it.
  Vec2 origin;
  Vec2 direction;
  double speed = 0;
  double start = 0;
  bool moving = false;
  bool onTable = true;
};

}  // namespace

namespace detail {

/// Plays a shot event by event: each step finds the earliest next event of all balls in
/// closed form, moves the clock there and resolves that one event.
class Play {
 public:
  Play(const TableGeometry& table, const PhysicsParams& params, Shot& shot)
      : shot_(shot),
        lines_(contactLinesOf(table)),
        pockets_(pocketsOf(table)),
        diameter_(table.ballDiameter),
        decel_(params.rollingDeceleration),
        restitution_(params.cushionRestitution) {
    // Every ball starts at rest. This keeps motion_ index-aligned with shot.start_, segments_ and
    // pocketedAt_.
    for (const Ball& b : shot.start_) motion_.push_back({b.position, {}, 0, 0, false, b.onTable});
  }

  void run(std::size_t cue, Vec2 direction, double speed) {
    // The Strike event goes in before setMotion, so it counts toward kMaxEvents and is always the
    // first event.
    shot_.events_.push_back({EventKind::Strike, 0, number(cue), -1, 0, 0, motion_[cue].origin});
    setMotion(cue, 0, motion_[cue].origin, direction, speed);
    for (;;) {
      // On hitting the cap, every open segment is closed at now_. ballsAt then freezes those balls
      // where they are, with zero velocity.
      if (shot_.events_.size() >= kMaxEvents) {
        shot_.truncated_ = true;
        for (std::size_t i = 0; i < motion_.size(); ++i)
          if (motion_[i].moving) endSegment(i, now_);
        return;
      }
      const NextEvent next = findNext();
      if (next.time == kNever) return;
      // The clock never runs backwards: stop times are clamped to now_, and the time helpers
      // return offsets of at least 0.
      now_ = next.time;
      resolve(next);
    }
  }

 private:
  int number(std::size_t i) const { return shot_.start_[i].number; }
  double stopTime(const Motion& m) const { return m.start + m.speed / decel_; }
  Vec2 positionAt(const Motion& m, double t) const {
    if (!m.moving) return m.origin;
    return m.origin + m.direction * rolled(m.speed, decel_, t - m.start);
  }
  double speedAt(const Motion& m, double t) const {
    if (!m.moving) return 0;
    return std::max(0.0, m.speed - decel_ * std::clamp(t - m.start, 0.0, m.speed / decel_));
  }
  Vec2 velocityAt(const Motion& m, double t) const { return m.direction * speedAt(m, t); }

  void endSegment(std::size_t i, double t) {
    // A segment left open keeps end = kNever; ballsAt then relies on the stop time to report zero
    // speed.
    if (!shot_.segments_[i].empty()) shot_.segments_[i].back().end = t;
  }

  /// The ball rolls on from `from` at time t along `direction` (unit) at `speed`.
  void setMotion(std::size_t i, double t, Vec2 from, Vec2 direction, double speed) {
    Motion& m = motion_[i];
    // The running segment is closed before the new one starts, so segments of a ball never
    // overlap. A zero speed opens none: the ball rests at `from`.
    if (m.moving) endSegment(i, t);
    m.origin = from;
    m.start = t;
    m.moving = speed > 0;
    m.direction = direction;
    m.speed = speed;
    if (m.moving) shot_.segments_[i].push_back({t, kNever, from, direction, speed, decel_});
  }

  /// The ball leaves time t with `velocity`; a speed that is only rounding noise beside
  /// `speedBefore` (the speeds going into the impact) stops it, with a Rest event.
  void setVelocity(std::size_t i, double t, Vec2 from, Vec2 velocity, double speedBefore) {
    const double speed = length(velocity);
    // The threshold scales with the impact. For speedBefore = 1000 px/s, any result up to 1e-6
    // px/s counts as stopped.
    const bool dead = speed <= kDeadSpeedShare * speedBefore;
    const bool wasMoving = motion_[i].moving;
    if (dead) {
      if (wasMoving) endSegment(i, t);
      motion_[i] = {from, {}, 0, t, false, true};
      // A Rest event is emitted only when the ball was moving, so a struck ball that stays dead
      // adds no event.
      if (wasMoving) addEvent(EventKind::Rest, t, i, from);
      return;
    }
    setMotion(i, t, from, velocity * (1 / speed), speed);
  }

  Event& addEvent(EventKind kind, double t, std::size_t i, Vec2 at) {
    Event e;
    e.kind = kind;
    e.time = t;
    e.ball = number(i);
    e.position = at;
    shot_.events_.push_back(e);
    return shot_.events_.back();
  }

  NextEvent findNext() const {
    NextEvent best;
    for (std::size_t i = 0; i < motion_.size(); ++i) {
      const Motion& m = motion_[i];
      if (!m.moving) continue;
      // A ball already past its stop time gets its Rest at now_, not in the past.
      const double stop = std::max(now_, stopTime(m));
      // Comparisons are strict, so on equal times the first candidate found wins. A ball's rest
      // beats its cushion, any rest or cushion beats a contact, and lower indices win among
      // contacts.
      if (stop < best.time) best = {stop, EventKind::Rest, i, 0, 0};
      cushionOf(i, best);
    }
    for (std::size_t i = 0; i < motion_.size(); ++i)
      for (std::size_t j = i + 1; j < motion_.size(); ++j) contactOf(i, j, best);
    return best;
  }

  /// The first cushion line ball i reaches while rolling on, if before `best`.
  void cushionOf(std::size_t i, NextEvent& best) const {
    const Motion& m = motion_[i];
    const Vec2 p = positionAt(m, now_);
    const double speed = speedAt(m, now_);
    // timeToRoll gives no time when the ball stops short. A distance of 0 or less gives an event
    // at now_.
    const auto consider = [&](double distance, Cushion cushion) {
      const auto t = detail::timeToRoll(distance, speed, decel_);
      if (t && now_ + *t < best.time)
        best = {now_ + *t, EventKind::Cushion, i, 0, static_cast<int>(cushion)};
    };
    // Only lines the ball is heading toward are tested. After a bounce the centre sits on the line
    // with that component reversed, so the same line is not found again.
    if (m.direction.x > 0) consider((lines_.right - p.x) / m.direction.x, Cushion::Right);
    if (m.direction.x < 0) consider((lines_.left - p.x) / m.direction.x, Cushion::Left);
    if (m.direction.y > 0) consider((lines_.bottom - p.y) / m.direction.y, Cushion::Bottom);
    if (m.direction.y < 0) consider((lines_.top - p.y) / m.direction.y, Cushion::Top);
  }

  /// The first contact of balls i and j, if before `best`.
  void contactOf(std::size_t i, std::size_t j, NextEvent& best) const {
    const Motion& a = motion_[i];
    const Motion& b = motion_[j];
    if (!a.onTable || !b.onTable || (!a.moving && !b.moving)) return;
    // Capped at both stop times so the relative motion stays one quadratic path over the whole
    // horizon; after a stop the formula would no longer hold.
    double horizon = best.time - now_;
    if (a.moving) horizon = std::min(horizon, stopTime(a) - now_);
    if (b.moving) horizon = std::min(horizon, stopTime(b) - now_);
    horizon = std::max(horizon, 0.0);
    const Vec2 gap = positionAt(a, now_) - positionAt(b, now_);
    // Too far apart to meet within the horizon, however they roll.
    const double reach = speedAt(a, now_) * horizon + speedAt(b, now_) * horizon;
    // Each ball covers at most its speed times the horizon. If the gap minus both reaches still
    // exceeds a diameter, they cannot touch.
    if (length(gap) - reach > diameter_) return;
    const Vec2 rate = velocityAt(a, now_) - velocityAt(b, now_);
    // Relative position is gap + rate·t + bend·(−decel/2)·t²; a resting ball contributes no
    // direction, hence the zero vectors.
    const Vec2 bend = (a.moving ? a.direction : Vec2{}) - (b.moving ? b.direction : Vec2{});
    const auto t = detail::firstContact(gap, rate, bend * (-0.5 * decel_), diameter_, horizon);
    if (t && now_ + *t < best.time) best = {now_ + *t, EventKind::Contact, i, j, 0};
  }

  /// The pocket whose mouth holds `p` on the given cushion's contact line, or 0.
  int pocketAt(int cushion, Vec2 p) const {
    const auto inCorner = [&](int key, double fromCorner) {
      // Key k indexes pockets_[k − 1]. Corner mouths are measured along the line from the contact
      // rectangle's corner, middle mouths by X distance from the pocket point.
      return fromCorner <= pockets_[key - 1].mouthHalfWidth;
    };
    const auto inMiddle = [&](int key) {
      return std::abs(p.x - pockets_[key - 1].point.x) <= pockets_[key - 1].mouthHalfWidth;
    };
    switch (static_cast<Cushion>(cushion)) {
      case Cushion::Top:
        if (inCorner(1, p.x - lines_.left)) return 1;
        if (inCorner(3, lines_.right - p.x)) return 3;
        return inMiddle(2) ? 2 : 0;
      case Cushion::Bottom:
        if (inCorner(4, p.x - lines_.left)) return 4;
        if (inCorner(6, lines_.right - p.x)) return 6;
        return inMiddle(5) ? 5 : 0;
      case Cushion::Left:
        if (inCorner(1, p.y - lines_.top)) return 1;
        return inCorner(4, lines_.bottom - p.y) ? 4 : 0;
      case Cushion::Right:
        if (inCorner(3, p.y - lines_.top)) return 3;
        return inCorner(6, lines_.bottom - p.y) ? 6 : 0;
    }
    return 0;
  }

  void resolve(const NextEvent& next) {
    const double t = next.time;
    const std::size_t i = next.ball;
    Motion& m = motion_[i];
    switch (next.kind) {
      case EventKind::Rest: {
        const Vec2 at = positionAt(m, t);
        endSegment(i, t);
        m = {at, {}, 0, t, false, true};
        addEvent(EventKind::Rest, t, i, at);
        return;
      }
      case EventKind::Cushion:
        return bounce(i, t, next.cushion);
      case EventKind::Contact:
        return collide(i, next.other, t);
      // findNext only yields Rest, Cushion or Contact; Strike and Pocketed fall through here with
      // no effect.
      default:
        return;
    }
  }

  void bounce(std::size_t i, double t, int cushion) {
    Motion& m = motion_[i];
    Vec2 at = positionAt(m, t);
    // The centre sits exactly on the line it reached: no drift out of the table.
    const bool vertical =
        cushion == static_cast<int>(Cushion::Left) || cushion == static_cast<int>(Cushion::Right);
    if (cushion == static_cast<int>(Cushion::Left)) at.x = lines_.left;
    if (cushion == static_cast<int>(Cushion::Right)) at.x = lines_.right;
    if (cushion == static_cast<int>(Cushion::Top)) at.y = lines_.top;
    if (cushion == static_cast<int>(Cushion::Bottom)) at.y = lines_.bottom;

    // The pocket test comes before any reflection. A pocketed ball is marked off the table, so no
    // later contact or cushion event can involve it.
    if (const int pocket = pocketAt(cushion, at)) {
      endSegment(i, t);
      m = {at, {}, 0, t, false, false};
      shot_.pocketedAt_[i] = t;
      addEvent(EventKind::Pocketed, t, i, at).pocket = pocket;
      return;
    }
    const double speed = speedAt(m, t);
    Vec2 v = velocityAt(m, t);
    // Only the normal component is reversed and scaled. On the Top cushion with restitution 0.8, v
    // = (300, −200) becomes (300, 160).
    if (vertical)
      v.x = -v.x * restitution_;
    else
      v.y = -v.y * restitution_;
    // The Cushion event is added before setVelocity, so a Rest caused by a dead rebound
    // (restitution 0 on a straight hit) follows it in order.
    addEvent(EventKind::Cushion, t, i, at).cushion = cushion;
    setVelocity(i, t, at, v, speed);
  }

  void collide(std::size_t i, std::size_t j, double t) {
    const Vec2 pi = positionAt(motion_[i], t);
    const Vec2 pj = positionAt(motion_[j], t);
    Vec2 vi = velocityAt(motion_[i], t);
    Vec2 vj = velocityAt(motion_[j], t);
    const double si = length(vi);
    const double sj = length(vj);
    Vec2 normal = pj - pi;
    if (length(normal) == 0) normal = vi - vj;  // coincident centres: a head-on hit
    const double norm = length(normal);

    // The event names the faster ball, with i winning a tie, and records that ball's centre.
    Event& e = addEvent(EventKind::Contact, t, si >= sj ? i : j, si >= sj ? pi : pj);
    e.other = number(si >= sj ? j : i);
    if (norm == 0) return;
    normal = normal * (1 / norm);
    // Equal masses, elastic, along the line of centres: the normal components swap.
    const double closing = dot(vi - vj, normal);
    // Centres that are not closing (overlapping balls moving apart) record the contact but keep
    // their velocities.
    if (closing <= 0) return;
    vi = vi - normal * closing;
    // For vi = (1000, 0), vj = 0 and normal (1, 0): closing is 1000, vi becomes 0 and vj becomes
    // (1000, 0). Ball i is then dead and gets a Rest event.
    vj = vj + normal * closing;
    const double before = std::max(si, sj);
    setVelocity(i, t, pi, vi, before);
    setVelocity(j, t, pj, vj, before);
  }

  Shot& shot_;
  ContactLines lines_;
  std::array<Pocket, kPocketCount> pockets_;
  double diameter_;
  double decel_;
  double restitution_;
  std::vector<Motion> motion_;
  double now_ = 0;
};

}  // namespace detail

Shot strike(const TableGeometry& table, const PhysicsParams& params, const std::vector<Ball>& balls,
            Vec2 target) {
  Shot shot;
  shot.start_ = balls;
  for (Ball& b : shot.start_) b.velocity = {};
  // The per-ball vectors are sized before validation, so ballsAt and duration also work on a shot
  // rejected with no events.
  shot.segments_.resize(balls.size());
  shot.pocketedAt_.resize(balls.size());
  if (!validInput(table, params, balls, target)) return shot;

  // The first ball numbered 0 that is on the table is the cue ball.
  const auto cue = std::find_if(balls.begin(), balls.end(),
                                [](const Ball& b) { return b.number == 0 && b.onTable; });
  if (cue == balls.end()) return shot;
  const Vec2 aim = target - cue->position;
  const double distance = length(aim);
  if (!(distance > 0) || !std::isfinite(distance)) return shot;

  detail::Play play(table, params, shot);
  play.run(static_cast<std::size_t>(cue - balls.begin()), aim * (1 / distance), params.strikeSpeed);
  return shot;
}

double Shot::duration() const {
  // Events are appended in time order, so the last one is the latest.
  return events_.empty() ? 0 : events_.back().time;
}

std::vector<Ball> Shot::ballsAt(double t) const {
  std::vector<Ball> out = start_;
  for (std::size_t i = 0; i < out.size(); ++i) {
    Ball& b = out[i];
    const auto& segments = segments_[i];
    // The last segment begun by t; before the first, the ball is where it started.
    const auto later =
        std::upper_bound(segments.begin(), segments.end(), t,
                         [](double time, const Segment& s) { return time < s.start; });
    if (later != segments.begin()) {
      const Segment& s = *(later - 1);
      // Capping at the segment end keeps a ball at the point where its motion was closed; velocity
      // is only set while t is before both that end and the stop time.
      const double elapsed = std::min(t, s.end) - s.start;
      b.position = s.from + s.direction * rolled(s.speed, s.deceleration, elapsed);
      const double tStop = s.start + s.speed / s.deceleration;
      if (t < s.end && t < tStop)
        b.velocity = s.direction * (s.speed - s.deceleration * std::max(0.0, elapsed));
    }
    if (pocketedAt_[i] && t >= *pocketedAt_[i]) {
      b.onTable = false;
      b.velocity = {};
    }
  }
  return out;
}

}  // namespace practice
