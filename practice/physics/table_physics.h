#pragma once
/// Event-based, analytic physics of a pool table seen from above, in screen pixels. Balls of
/// equal mass roll under a constant deceleration; every next event (ball-ball contact,
/// ball-cushion contact, pocket entry, a ball coming to rest) is solved in closed form, and
/// the motion between events is exact. No spin, no throw; impacts are elastic along the line
/// of centres; cushions reflect with a restitution below 1.
///
/// The table knows nothing of Caromin: it is the ground truth Caromin's aim is judged against.
///
/// Include as "practice/physics/table_physics.h" and link the static library
/// `practice_physics` (standard library only; its include directory is the source root).
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace practice {

struct Vec2 {
  double x = 0;
  double y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
  return {a.x * s, a.y * s};
}
inline double dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double length(Vec2 a) {
  return std::hypot(a.x, a.y);
}

/// Cushion numbering, as Caromin's cushion keys count them.
enum class Cushion { Top = 1, Bottom = 2, Left = 3, Right = 4 };

/// The table in screen pixels. The cushion edges are where the cloth meets the cushions:
/// what a user points at when calibrating. A ball touches a cushion when its centre is one
/// radius inside that edge.
struct TableGeometry {
  double edgeLeft = 0;
  double edgeTop = 0;
  double edgeRight = 0;
  double edgeBottom = 0;
  double ballDiameter = 20;
};

/// The lines a ball's centre reaches when it touches each cushion: the edges moved inwards by
/// one radius. Balls on the table keep their centres inside this rectangle.
struct ContactLines {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};
ContactLines contactLinesOf(const TableGeometry& table);

/// Pockets in Caromin's pocket-key order: 1 top left, 2 top middle, 3 top right, 4 bottom
/// left, 5 bottom middle, 6 bottom right.
constexpr int kPocketCount = 6;

/// A pocket is an opening (mouth) in the cushions. A ball whose centre reaches a contact line
/// inside a mouth is not reflected: it drops into that pocket.
///
/// Corner pockets cut into two cushions. Their mouth covers, on each of the two contact
/// lines, the stretch within `mouthHalfWidth` of the contact rectangle's corner: 1.5 ball
/// diameters, which is 2 diameters from the corner of the cushion edges, like the jaws of a
/// real corner pocket (the other half of the opening lies beyond the corner). Middle pockets
/// cut into the top or bottom cushion: their mouth is the stretch of that contact line within
/// `mouthHalfWidth` (one diameter) of the pocket's X, two diameters wide. A ball aimed at a
/// pocket point drops: straight into a corner from any angle on the table, into a middle
/// pocket from any angle steeper than about 38 degrees to the cushion (the pocket point lies
/// 2D / 3 + K beyond the contact line).
struct Pocket {
  Vec2 point;             ///< where a ball aimed "into the pocket" is aimed
  double mouthHalfWidth;  ///< half the opening along each cushion the pocket cuts into
};

/// The six pockets of a table: corners at the corners of the rectangle of the cushion lines,
/// middles halfway along the long cushions, placed as a calibration derives them from the
/// cushion edges and the ball diameter D, in exact arithmetic: with K = floor(D / 10), the
/// cushion lines are the edges moved inwards by D / 2 - K (K outside the contact lines), and
/// the middle pockets lie 2D / 3 outside the top and bottom cushion lines.
std::array<Pocket, kPocketCount> pocketsOf(const TableGeometry& table);

struct PhysicsParams {
  double rollingDeceleration = 400;  ///< px/s², constant, opposite to the velocity
  double cushionRestitution = 0.8;   ///< normal speed kept by a cushion bounce, below 1
  double strikeSpeed = 1600;         ///< px/s given to the cue ball by a strike
};

struct Ball {
  int number = 0;  ///< 0 is the cue ball
  Vec2 position;
  bool onTable = true;
  Vec2 velocity{};  ///< px/s; filled in by Shot::ballsAt, ignored by strike()
};

enum class EventKind { Strike, Contact, Cushion, Pocketed, Rest };

struct Event {
  EventKind kind = EventKind::Strike;
  double time = 0;  ///< seconds since the strike
  int ball = 0;     ///< ball number (Contact: the faster of the two before the contact)
  int other = -1;   ///< Contact: the other ball's number
  int cushion = 0;  ///< Cushion: 1 top, 2 bottom, 3 left, 4 right
  int pocket = 0;   ///< Pocketed: pocket key 1-6
  Vec2 position;    ///< the ball's centre at the event
};

/// A shot stops after this many events (a guard against input no table can settle); the
/// balls then freeze where they are and Shot::truncated() says so.
constexpr std::size_t kMaxEvents = 10000;

namespace detail {
class Play;
}

/// One shot played out: every event in time order, and the motion between them.
class Shot {
 public:
  const std::vector<Event>& events() const { return events_; }
  /// Seconds from the strike until the last ball is at rest or pocketed.
  double duration() const;
  /// Every ball at time t (0 ≤ t; beyond duration() the rest positions), for animation, in
  /// the order strike() was given them. A pocketed ball is off the table from its Pocketed
  /// event on, at the point where it crossed the cushion line.
  std::vector<Ball> ballsAt(double t) const;
  /// The shot hit kMaxEvents before every ball came to rest.
  bool truncated() const { return truncated_; }

 private:
  friend Shot strike(const TableGeometry&, const PhysicsParams&, const std::vector<Ball>&, Vec2);
  friend class detail::Play;  // records the events and segments as the shot is played
  /// One ball's motion between two of its events: from `from` along `direction` (unit) with
  /// `speed` at `start`, slowing by `deceleration`; resting when speed is 0.
  struct Segment {
    double start = 0;
    double end = 0;
    Vec2 from;
    Vec2 direction;
    double speed = 0;
    double deceleration = 0;
  };
  std::vector<Event> events_;
  std::vector<Ball> start_;
  std::vector<std::vector<Segment>> segments_;     // per ball, in time order
  std::vector<std::optional<double>> pocketedAt_;  // per ball: the time it dropped
  bool truncated_ = false;
};

/// Strikes the cue ball (number 0) toward `target` (where its centre should go) at
/// params.strikeSpeed and plays the shot to the end.
///
/// Degenerate input gives a shot without events (nothing moves): no cue ball on the table,
/// `target` equal to the cue ball's centre, a position or parameter that is not finite, a
/// deceleration or strike speed that is not positive, a restitution outside [0, 1]. Balls
/// must not overlap; balls that do are treated as touching: they collide when their centres
/// approach each other and pass apart freely, never pushed out of each other.
Shot strike(const TableGeometry& table, const PhysicsParams& params, const std::vector<Ball>& balls,
            Vec2 target);

}  // namespace practice
