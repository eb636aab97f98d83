// Whole shots on an 800 x 400 table with 20 px balls against analytic solutions: pots, cuts,
// banks, combinations, rolling out, pocket mouths, and invariants of random racks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "practice/physics/table_physics.h"

namespace {

using practice::Ball;
using practice::Event;
using practice::EventKind;
using practice::PhysicsParams;
using practice::Shot;
using practice::strike;
using practice::TableGeometry;
using practice::Vec2;

constexpr double kPi = 3.14159265358979323846;
constexpr double D = 20;
const TableGeometry kTable{0, 0, 800, 400, D};  // contact lines x 10..790, y 10..390
const PhysicsParams kParams{};                  // 400 px/s², restitution 0.8, 1600 px/s
constexpr double kTime = 1e-12;                 // seconds
constexpr double kPlace = 1e-9;                 // pixels

Vec2 unit(Vec2 a) {
  return a * (1 / length(a));
}

/// Seconds to roll `distance` from `speed` under deceleration `a`, and the speed left.
double rollTime(double distance, double speed, double a = kParams.rollingDeceleration) {
  return (speed - std::sqrt(speed * speed - 2 * a * distance)) / a;
}
double speedAfter(double distance, double speed, double a = kParams.rollingDeceleration) {
  return std::sqrt(speed * speed - 2 * a * distance);
}

Vec2 pocketPoint(int key) {
  return practice::pocketsOf(kTable)[key - 1].point;
}
/// Where the striking ball's centre must be so that `ball` is driven towards `to`.
Vec2 ghost(Vec2 ball, Vec2 to) {
  return ball + unit(ball - to) * D;
}
/// How far a ball rolls from `p` along `u` before its centre leaves the contact rectangle.
double toContactLine(Vec2 p, Vec2 u) {
  double s = std::numeric_limits<double>::infinity();
  if (u.x > 0) s = std::min(s, (790 - p.x) / u.x);
  if (u.x < 0) s = std::min(s, (10 - p.x) / u.x);
  if (u.y > 0) s = std::min(s, (390 - p.y) / u.y);
  if (u.y < 0) s = std::min(s, (10 - p.y) / u.y);
  return s;
}

std::vector<Event> eventsOf(const Shot& shot, int ball, std::optional<EventKind> kind = {}) {
  std::vector<Event> out;
  for (const Event& e : shot.events())
    if (e.ball == ball && (!kind || e.kind == *kind)) out.push_back(e);
  return out;
}

void expectNear(Vec2 actual, Vec2 expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

/// On the table: the centre within the contact lines (with a margin for rounding).
bool inside(Vec2 p, double margin = 0) {
  return p.x >= 10 - margin && p.x <= 790 + margin && p.y >= 10 - margin && p.y <= 390 + margin;
}

// A straight pot: the cue ball stops dead on the ghost-ball point, the object ball rolls on
// the line of centres with the cue ball's speed and drops, all at the closed-form times.
TEST(ShotTest, StraightPotsDropAtTheClosedFormTimes) {
  struct Case {
    Vec2 target;
    int pocket;
    double cueBehind;  // distance of the cue ball behind the ghost-ball point
  };
  const Case cases[] = {{{600, 200}, 6, 150}, {{200, 300}, 1, 60},  {{400, 200}, 2, 150},
                        {{450, 250}, 5, 100}, {{300, 150}, 4, 100}, {{500, 300}, 3, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pocket " << c.pocket);
    const Vec2 pocket = pocketPoint(c.pocket);
    const Vec2 aim = ghost(c.target, pocket);
    const Vec2 cue = aim + unit(aim - c.target) * c.cueBehind;
    ASSERT_TRUE(inside(cue));
    const Shot shot = strike(kTable, kParams, {{0, cue}, {1, c.target}}, aim);

    const double v = kParams.strikeSpeed;
    const double contactTime = rollTime(c.cueBehind, v);
    const double objectSpeed = speedAfter(c.cueBehind, v);
    const Vec2 u = unit(pocket - c.target);
    const double run = toContactLine(c.target, u);
    const double dropTime = contactTime + rollTime(run, objectSpeed);

    const auto& events = shot.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, EventKind::Strike);
    EXPECT_EQ(events[1].kind, EventKind::Contact);
    EXPECT_EQ(events[1].ball, 0);
    EXPECT_EQ(events[1].other, 1);
    EXPECT_NEAR(events[1].time, contactTime, kTime);
    expectNear(events[1].position, aim, kPlace);
    EXPECT_EQ(events[2].kind, EventKind::Rest);  // dead on the ghost-ball point
    EXPECT_EQ(events[2].ball, 0);
    EXPECT_NEAR(events[2].time, contactTime, kTime);
    EXPECT_EQ(events[3].kind, EventKind::Pocketed);
    EXPECT_EQ(events[3].ball, 1);
    EXPECT_EQ(events[3].pocket, c.pocket);
    EXPECT_NEAR(events[3].time, dropTime, kTime);
    expectNear(events[3].position, c.target + u * run, kPlace);
    EXPECT_NEAR(shot.duration(), dropTime, kTime);
  }
}

// A cut at angle φ: the object ball leaves along the line of centres at v cos φ, the cue
// ball at right angles to it at v sin φ.
TEST(ShotTest, CutsSplitTheSpeedByTheCutAngle) {
  for (double degrees : {15.0, 30.0, 45.0, 60.0}) {
    SCOPED_TRACE(testing::Message() << degrees << " degrees");
    const double phi = degrees * kPi / 180;
    const Vec2 target{400, 200};
    const Vec2 n{std::cos(phi), std::sin(phi)};  // from the cue ball's centre to the object's
    const Vec2 atContact = target - n * D;
    const Vec2 cue = atContact - Vec2{200, 0};
    const Shot shot = strike(kTable, kParams, {{0, cue}, {1, target}}, cue + Vec2{100, 0});

    const auto contacts = eventsOf(shot, 0, EventKind::Contact);
    ASSERT_FALSE(contacts.empty());
    const double t = contacts[0].time;
    EXPECT_NEAR(t, rollTime(200, kParams.strikeSpeed), kTime);
    expectNear(contacts[0].position, atContact, kPlace);
    const double v = speedAfter(200, kParams.strikeSpeed);

    const auto balls = shot.ballsAt(t);
    const Vec2 object = balls[1].velocity;
    const Vec2 cueAfter = balls[0].velocity;
    expectNear(object, n * (v * std::cos(phi)), 1e-9 * v);
    expectNear(cueAfter, Vec2{n.y, -n.x} * (v * std::sin(phi)), 1e-9 * v);
    EXPECT_NEAR(dot(object, cueAfter), 0, 1e-9 * v * v);
  }
}

/// The bank point on a cushion from which a ball at `from` rebounds into `to`, with the
/// normal speed cut by the restitution e: along the cushion the run in is r d1 and the run
/// out r d2 / e, where d1, d2 are the distances of the two points from the contact line.
Vec2 bankPoint(Vec2 from, Vec2 to, int cushion, double e) {
  const bool horizontal = cushion <= 2;
  const double line = cushion == 1 ? 10 : cushion == 2 ? 390 : cushion == 3 ? 10 : 790;
  const double d1 = std::abs((horizontal ? from.y : from.x) - line);
  const double d2 = std::abs((horizontal ? to.y : to.x) - line);
  const double along = (horizontal ? to.x - from.x : to.y - from.y) / (d1 + d2 / e);
  if (horizontal) return {from.x + along * d1, line};
  return {line, from.y + along * d1};
}

// A bank off each cushion: the tangential speed stays, the normal speed turns and shrinks by
// the restitution, so a bank point that accounts for it sends the ball into the pocket.
TEST(ShotTest, BanksKeepTheTangentAndScaleTheNormalByTheRestitution) {
  struct Case {
    Vec2 cue;
    int cushion;
    int pocket;
  };
  const Case cases[] = {
      {{300, 250}, 1, 5}, {{500, 150}, 2, 2}, {{300, 100}, 3, 3}, {{500, 300}, 4, 4}};
  const double e = kParams.cushionRestitution;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cushion " << c.cushion);
    const Vec2 bank = bankPoint(c.cue, pocketPoint(c.pocket), c.cushion, e);
    const Shot shot = strike(kTable, kParams, {{0, c.cue}}, bank);

    const auto hits = eventsOf(shot, 0, EventKind::Cushion);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].cushion, c.cushion);
    expectNear(hits[0].position, bank, kPlace);
    const double run = length(bank - c.cue);
    EXPECT_NEAR(hits[0].time, rollTime(run, kParams.strikeSpeed), kTime);

    const double v = speedAfter(run, kParams.strikeSpeed);
    const Vec2 in = unit(bank - c.cue) * v;
    const Vec2 out = c.cushion <= 2 ? Vec2{in.x, -e * in.y} : Vec2{-e * in.x, in.y};
    expectNear(shot.ballsAt(hits[0].time)[0].velocity, out, 1e-9 * v);

    const auto drops = eventsOf(shot, 0, EventKind::Pocketed);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].pocket, c.pocket);
  }
}

// Balls in a line: each stops dead as it hits the next, which rolls on with its speed.
// Touching balls pass the speed on at once.
TEST(ShotTest, StraightCombinationsPassTheSpeedDownTheLine) {
  struct Case {
    double gapA, gapT;  // free distance cue→A and A→target (centre distance − D)
  };
  for (const Case& c : {Case{180, 180}, Case{100, 0}, Case{0, 150}}) {
    SCOPED_TRACE(testing::Message() << "gaps " << c.gapA << ", " << c.gapT);
    const Vec2 cue{100, 200};
    const Vec2 a = cue + Vec2{D + c.gapA, 0};
    const Vec2 t = a + Vec2{D + c.gapT, 0};
    const Shot shot = strike(kTable, kParams, {{0, cue}, {1, a}, {2, t}}, t);

    const double v0 = kParams.strikeSpeed;
    const double t1 = rollTime(c.gapA, v0);
    const double v1 = speedAfter(c.gapA, v0);
    const double t2 = t1 + rollTime(c.gapT, v1);
    const double v2 = speedAfter(c.gapT, v1);
    const double t3 = t2 + rollTime(790 - t.x, v2);

    const auto first = eventsOf(shot, 0, EventKind::Contact);
    const auto second = eventsOf(shot, 1, EventKind::Contact);
    // The target comes back off the cushion and hits A again: only the first contacts count.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0].other, 1);
    EXPECT_EQ(second[0].other, 2);
    EXPECT_NEAR(first[0].time, t1, kTime);
    EXPECT_NEAR(second[0].time, t2, kTime);
    EXPECT_NEAR(eventsOf(shot, 0, EventKind::Rest).at(0).time, t1, kTime);
    EXPECT_NEAR(eventsOf(shot, 1, EventKind::Rest).at(0).time, t2, kTime);
    const auto bounce = eventsOf(shot, 2, EventKind::Cushion);
    ASSERT_FALSE(bounce.empty());
    EXPECT_NEAR(bounce[0].time, t3, kTime);
    const double back = kParams.cushionRestitution * speedAfter(790 - t.x, v2);
    expectNear(shot.ballsAt(bounce[0].time)[2].velocity, Vec2{-back, 0}, 1e-9 * v0);
  }
}

// Cue ball → A → target: the ghost-ball point of the ghost-ball point pots the target on the
// exact line to the pocket (no throw, no spin).
TEST(ShotTest, AngledCombinationsFollowTheGhostBallChain) {
  struct Case {
    Vec2 cue, a, target;
    int pocket;
  };
  const Case cases[] = {{{150, 300}, {300, 250}, {450, 150}, 3},
                        {{700, 100}, {550, 180}, {350, 280}, 4},
                        {{300, 350}, {380, 250}, {420, 120}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pocket " << c.pocket);
    const Vec2 pocket = pocketPoint(c.pocket);
    const Vec2 aim = ghost(c.a, ghost(c.target, pocket));
    const Shot shot = strike(kTable, kParams, {{0, c.cue}, {1, c.a}, {2, c.target}}, aim);

    const auto& events = shot.events();
    const auto at = [&](EventKind kind, int ball) {
      return std::find_if(events.begin(), events.end(),
                          [&](const Event& e) { return e.kind == kind && e.ball == ball; });
    };
    const auto hitA = at(EventKind::Contact, 0);
    const auto hitT = at(EventKind::Contact, 1);
    const auto drop = at(EventKind::Pocketed, 2);
    ASSERT_NE(hitA, events.end());
    ASSERT_NE(hitT, events.end());
    ASSERT_NE(drop, events.end());
    EXPECT_LT(hitA, hitT);
    EXPECT_LT(hitT, drop);
    EXPECT_EQ(hitA->other, 1);
    EXPECT_EQ(hitT->other, 2);
    EXPECT_EQ(drop->pocket, c.pocket);
    expectNear(hitA->position, aim, kPlace);
    // The target's path is the line from its centre to the pocket point.
    const Vec2 u = unit(pocket - c.target);
    expectNear(drop->position, c.target + u * toContactLine(c.target, u), 1e-8);
  }
}

// Rolling out: a ball stops after v² / 2a, at v / a.
TEST(ShotTest, ABallRollsOutAfterSpeedSquaredOverTwiceTheDeceleration) {
  struct Case {
    double speed, deceleration;
    Vec2 direction;
  };
  const Case cases[] = {
      {400, 400, {1, 0}}, {600, 400, {1, 0}}, {500, 250, {1, 0}}, {600, 700, {3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " deceleration " << c.deceleration);
    const PhysicsParams params{c.deceleration, 0.8, c.speed};
    const Vec2 cue{100, 100};
    const Vec2 u = unit(c.direction);
    const Shot shot = strike(kTable, params, {{0, cue}}, cue + u * 50);
    ASSERT_EQ(shot.events().size(), 2u);
    const Event& rest = shot.events()[1];
    EXPECT_EQ(rest.kind, EventKind::Rest);
    EXPECT_NEAR(rest.time, c.speed / c.deceleration, kTime);
    const Vec2 end = cue + u * (c.speed * c.speed / (2 * c.deceleration));
    expectNear(rest.position, end, kPlace);
    expectNear(shot.ballsAt(1e6)[0].position, end, kPlace);
    // Halfway in time, three quarters of the way.
    expectNear(shot.ballsAt(rest.time / 2)[0].position,
               cue + u * (0.75 * c.speed * c.speed / (2 * c.deceleration)), kPlace);
  }
}

// The mouths: a ball rolling straight at a cushion drops when its centre meets the contact
// line within 1.5 D of a corner or D of a middle pocket's X, and rebounds just outside.
TEST(ShotTest, PocketMouthsCatchBallsOnlyWithinTheirWidth) {
  struct Case {
    Vec2 start;
    Vec2 direction;
    int pocket;  // 0: rebounds
  };
  const double corner = 1.5 * D;
  const double in = 0.01;
  const Case cases[] = {
      {{10 + corner - in, 200}, {0, -1}, 1},  {{10 + corner + in, 200}, {0, -1}, 0},
      {{400 + D - in, 200}, {0, -1}, 2},      {{400 + D + in, 200}, {0, -1}, 0},
      {{400 - D + in, 200}, {0, -1}, 2},      {{400 - D - in, 200}, {0, -1}, 0},
      {{790 - corner + in, 200}, {0, -1}, 3}, {{790 - corner + in, 200}, {0, 1}, 6},
      {{10 + corner - in, 200}, {0, 1}, 4},   {{400 + D - in, 200}, {0, 1}, 5},
      {{400, 10 + corner - in}, {-1, 0}, 1},  {{400, 10 + corner + in}, {-1, 0}, 0},
      {{400, 390 - corner + in}, {-1, 0}, 4}, {{400, 10 + corner - in}, {1, 0}, 3},
      {{400, 390 - corner + in}, {1, 0}, 6},  {{400, 390 - corner - in}, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start.x << ", " << c.start.y << " along "
                                    << c.direction.x << ", " << c.direction.y);
    const Shot shot = strike(kTable, kParams, {{0, c.start}}, c.start + c.direction);
    ASSERT_GE(shot.events().size(), 2u);
    const Event& first = shot.events()[1];
    if (c.pocket) {
      EXPECT_EQ(first.kind, EventKind::Pocketed);
      EXPECT_EQ(first.pocket, c.pocket);
      EXPECT_FALSE(shot.ballsAt(shot.duration())[0].onTable);
    } else {
      EXPECT_EQ(first.kind, EventKind::Cushion);
    }
  }
}

// Each pocket takes a ball aimed at its point from the middle of the table, and a middle
// pocket takes one aimed at it at 45 degrees to the cushion but not at 30 degrees.
TEST(ShotTest, BallsAimedAtPocketPointsDrop) {
  for (int key = 1; key <= 6; ++key) {
    SCOPED_TRACE(testing::Message() << "pocket " << key);
    const Shot shot = strike(kTable, kParams, {{0, {400, 200}}}, pocketPoint(key));
    ASSERT_EQ(shot.events().size(), 2u);
    EXPECT_EQ(shot.events()[1].kind, EventKind::Pocketed);
    EXPECT_EQ(shot.events()[1].pocket, key);
  }
  for (int key : {2, 5}) {
    for (double degrees : {45.0, 30.0}) {
      SCOPED_TRACE(testing::Message() << "pocket " << key << " at " << degrees << " degrees");
      const double phi = degrees * kPi / 180;
      const Vec2 p = pocketPoint(key);
      const Vec2 from = p + Vec2{std::cos(phi), key == 2 ? std::sin(phi) : -std::sin(phi)} * 300;
      const Shot shot = strike(kTable, kParams, {{0, from}}, p);
      EXPECT_EQ(shot.events()[1].kind, degrees == 45.0 ? EventKind::Pocketed : EventKind::Cushion);
    }
  }
}

/// Kinetic energy per unit mass, doubled.
double energy(const std::vector<Ball>& balls) {
  double sum = 0;
  for (const Ball& b : balls)
    if (b.onTable) sum += dot(b.velocity, b.velocity);
  return sum;
}

// Random racks of ten balls struck hard: energy never grows, balls never leave the table or
// sink into each other, events come in time order and ballsAt agrees with every event.
TEST(ShotTest, RandomRacksKeepTheInvariants) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> x(10, 790);
  std::uniform_real_distribution<double> y(10, 390);
  const PhysicsParams hard{400, 0.8, 4000};
  int contacts = 0;
  for (int rack = 0; rack < 60; ++rack) {
    SCOPED_TRACE(testing::Message() << "rack " << rack);
    std::vector<Ball> balls;
    while (balls.size() < 10) {
      const Vec2 p{x(random), y(random)};
      if (std::all_of(balls.begin(), balls.end(),
                      [&](const Ball& b) { return length(b.position - p) > D; }))
        balls.push_back({static_cast<int>(balls.size()), p});
    }
    const Shot shot = strike(kTable, hard, balls, balls[1 + rack % 9].position);
    ASSERT_FALSE(shot.truncated());

    const auto& events = shot.events();
    ASSERT_GE(events.size(), 2u);
    for (std::size_t k = 1; k < events.size(); ++k) ASSERT_LE(events[k - 1].time, events[k].time);
    for (const Event& e : events) {
      contacts += e.kind == EventKind::Contact;
      const auto now = shot.ballsAt(e.time);
      const auto ball =
          std::find_if(now.begin(), now.end(), [&](const Ball& b) { return b.number == e.ball; });
      expectNear(ball->position, e.position, 1e-9);
    }

    double last = std::numeric_limits<double>::infinity();
    for (double t = 0; t <= shot.duration() + 1.0 / 60; t += 1.0 / 60) {
      const auto now = shot.ballsAt(t);
      const double e = energy(now);
      ASSERT_LE(e, last * (1 + 1e-12)) << "t " << t;
      last = e;
      for (std::size_t i = 0; i < now.size(); ++i) {
        if (!now[i].onTable) continue;
        ASSERT_TRUE(inside(now[i].position, 1e-9)) << "ball " << i << " t " << t;
        for (std::size_t j = i + 1; j < now.size(); ++j)
          if (now[j].onTable) {
            ASSERT_GT(length(now[i].position - now[j].position), D - 1e-6);
          }
      }
    }
    for (const Ball& b : shot.ballsAt(shot.duration() + 1)) EXPECT_EQ(energy({b}), 0);
  }
  EXPECT_GT(contacts, 100);  // the racks must collide, not just roll
}

TEST(ShotTest, DegenerateInputMovesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Ball> balls{{0, {100, 100}}, {1, {300, 100}}};
  struct Case {
    const char* name;
    TableGeometry table;
    PhysicsParams params;
    std::vector<Ball> balls;
    Vec2 target;
  };
  const Case cases[] = {
      {"target on the cue ball", kTable, kParams, balls, {100, 100}},
      {"target not a number", kTable, kParams, balls, {nan, 100}},
      {"ball not a number", kTable, kParams, {{0, {100, 100}}, {1, {nan, 5}}}, {300, 100}},
      {"no cue ball", kTable, kParams, {{1, {100, 100}}}, {300, 100}},
      {"cue ball pocketed", kTable, kParams, {{0, {100, 100}, false}}, {300, 100}},
      {"no deceleration", kTable, {0, 0.8, 1600}, balls, {300, 100}},
      {"restitution above 1", kTable, {400, 1.5, 1600}, balls, {300, 100}},
      {"no strike speed", kTable, {400, 0.8, 0}, balls, {300, 100}},
      {"diameter not a number", {0, 0, 800, 400, nan}, kParams, balls, {300, 100}},
      {"table narrower than a ball", {0, 0, 15, 400, 20}, kParams, balls, {300, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shot shot = strike(c.table, c.params, c.balls, c.target);
    EXPECT_TRUE(shot.events().empty());
    EXPECT_EQ(shot.duration(), 0);
    const auto after = shot.ballsAt(5);
    ASSERT_EQ(after.size(), c.balls.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].number, c.balls[i].number);
      EXPECT_EQ(after[i].onTable, c.balls[i].onTable);
    }
  }
}

// Overlapping balls (bad input) collide when they approach and part freely otherwise.
TEST(ShotTest, OverlappingBallsCollideOnlyWhenApproaching) {
  const std::vector<Ball> balls{{0, {100, 200}}, {1, {110, 200}}};
  const Shot towards = strike(kTable, kParams, balls, {300, 200});
  ASSERT_GE(towards.events().size(), 2u);
  EXPECT_EQ(towards.events()[1].kind, EventKind::Contact);
  EXPECT_EQ(towards.events()[1].time, 0);
  EXPECT_FALSE(towards.truncated());

  // Rolling apart, the cue ball's first event is the left cushion, not a contact.
  const Shot away = strike(kTable, kParams, balls, {50, 200});
  ASSERT_GE(away.events().size(), 2u);
  EXPECT_EQ(away.events()[1].kind, EventKind::Cushion);
  EXPECT_FALSE(away.truncated());
}

// A ball that never settles (almost no rolling resistance, perfectly elastic cushions,
// bouncing straight between the long cushions) is cut off at the event limit.
TEST(ShotTest, AShotThatNeverSettlesStopsAtTheEventLimit) {
  const PhysicsParams endless{1e-9, 1.0, 1600};
  const Shot shot = strike(kTable, endless, {{0, {200, 200}}}, {200, 0});
  EXPECT_TRUE(shot.truncated());
  EXPECT_EQ(shot.events().size(), practice::kMaxEvents);
  for (const Event& e : shot.events())
    if (e.kind == EventKind::Cushion) {
      ASSERT_EQ(e.position.x, 200);
    }
  const Vec2 p = shot.ballsAt(shot.duration() + 10)[0].position;
  EXPECT_TRUE(inside(p));
}

}  // namespace
