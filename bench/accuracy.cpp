// How often Caromin's aim point pots the ball, measured on the practice table's physics.
//
// For each kind of shot it plays seeded random layouts. Each layout is a table (cushion edges
// and ball diameter in sub-pixel screen coordinates) with the balls the shot needs at random
// sub-pixel centres. Caromin sees it the way a user shows it: the calibration fields hold the
// pixels the user points at (cushion edges, the ball's leftmost and rightmost pixels) and go
// through Caromin's own derivation; every ball is recorded at the pixel under the pointer. Its
// aim point comes from Caromin's own shot chain. The cue ball is struck from its true centre
// towards that pixel and the physics decides whether the target drops in the named pocket.
// Beside it, an ideal aimer builds the same ghost-ball and mirror constructions in exact
// arithmetic on the true centres, pocket points and contact lines.
//
// With --precise each layout is also played through Caromin's precise aiming: the table is
// drawn as the practice table draws it anti-aliased (accuracy_precise.h), the balls are found on
// that picture and the pointer goes far out on the line from the cue ball through the exact aim
// point.
//
// accuracy [--seed N] [--layouts N] [--speed PX_PER_S] [--restitution E] [--max-cut DEGREES]
//          [--precise]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bench/accuracy_precise.h"
#include "practice/physics/table_physics.h"
#include "settings/calibration_derivation.h"
#include "shot/aim_geometry.h"

namespace {

using practice::Vec2;

constexpr double kPi = 3.14159265358979323846;

Vec2 unit(Vec2 a) {
  return a * (1 / length(a));
}
/// Distance from `p` to the segment from `a` to `b`.
double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + ab * t));
}
/// Distance from `p` to the line through `a` towards `b`.
double distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 u = unit(b - a);
  const Vec2 d = p - a;
  return std::abs(d.x * u.y - d.y * u.x);
}

struct Options {
  std::uint64_t seed = 1;
  int layouts = 2000;
  double strikeSpeed = 3000;
  double restitution = practice::PhysicsParams{}.cushionRestitution;
  double maxCutDegrees = 60;
  bool precise = false;
};

/// Uniform numbers from the raw 64-bit stream, so a seed gives the same layouts everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }
  int pick(int count) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(count)); }

 private:
  std::mt19937_64 engine_;
};

enum class Family { Direct, TargetBank, Combination, DoubleCombination, CueBank };

struct FamilyInfo {
  Family family;
  const char* name;
  int tempBalls;  // temporary balls A, B between the cue ball and the target
};
constexpr FamilyInfo kFamilies[] = {
    {Family::Direct, "direct (1,p)", 0},
    {Family::TargetBank, "target bank (1,7,n,p)", 0},
    {Family::Combination, "combination (2,1,p)", 1},
    {Family::DoubleCombination, "two-ball combination (2,2,1,p)", 2},
    {Family::CueBank, "cue-ball bank (3,1,n,1,p)", 0},
};

/// The target ball's number on the practice table (the cue ball is 0).
constexpr int kTarget = 9;

/// One random layout: the table and the true centres, in chain order (cue ball, A, B,
/// target), with the named pocket and cushion.
struct Layout {
  practice::TableGeometry table;
  std::vector<Vec2> chain;
  int pocket = 1;
  int cushion = 0;  // 0: no cushion in the shot
};

/// One straight stretch of a ball's intended path. `object` is the chain index of the ball it
/// drives at the end (-1: it ends on a cushion or in the pocket).
struct Leg {
  int mover;
  Vec2 from;
  Vec2 to;
  int object;
};

/// An aimer's plan: its aim point and the intended path, leg by leg.
struct Plan {
  Vec2 aim;
  std::vector<Leg> legs;
  std::vector<Vec2> bankPoints;
};

/// The ghost-ball and mirror constructions in exact arithmetic, on a table model: a ball
/// diameter, the lines a bank mirrors on, and the pocket points.
struct Constructions {
  double diameter;
  practice::ContactLines bankLines;
  std::array<Vec2, practice::kPocketCount> pockets;

  Vec2 pocket(int key) const { return pockets[key - 1]; }
  /// Where the striking ball's centre is at impact so that `ball` goes towards `to`.
  Vec2 ghost(Vec2 ball, Vec2 to) const { return ball + unit(ball - to) * diameter; }
  /// Angle in equals angle out on a cushion's line (1 top, 2 bottom, 3 left, 4 right).
  Vec2 bank(Vec2 from, Vec2 to, int cushion) const {
    const bool horizontal = cushion <= 2;
    const double line = cushion == 1   ? bankLines.top
                        : cushion == 2 ? bankLines.bottom
                        : cushion == 3 ? bankLines.left
                                       : bankLines.right;
    const double d1 = std::abs((horizontal ? from.y : from.x) - line);
    const double d2 = std::abs((horizontal ? to.y : to.x) - line);
    const double t = d1 / (d1 + d2);
    return horizontal ? Vec2{from.x + (to.x - from.x) * t, line}
                      : Vec2{line, from.y + (to.y - from.y) * t};
  }
};

/// The true table: the real diameter, banks on the contact lines, the exact pocket points.
Constructions trueTable(const practice::TableGeometry& table) {
  Constructions c{table.ballDiameter, practice::contactLinesOf(table), {}};
  const auto pockets = practice::pocketsOf(table);
  for (int k = 0; k < practice::kPocketCount; ++k) c.pockets[k] = pockets[k].point;
  return c;
}

/// The table as Caromin's calibration models it: its diameter, its cushion lines, its pocket
/// points, all whole pixels.
Constructions calibratedTable(const caromin::TableCalibration& t) {
  Constructions c{static_cast<double>(t.ballDiameter),
                  {static_cast<double>(t.leftCushionX), static_cast<double>(t.topCushionY),
                   static_cast<double>(t.rightCushionX), static_cast<double>(t.bottomCushionY)},
                  {}};
  for (int k = 0; k < practice::kPocketCount; ++k) {
    const auto p = caromin::pocketPoint(static_cast<char16_t>(u'1' + k), t);
    c.pockets[k] = {static_cast<double>(p->x), static_cast<double>(p->y)};
  }
  return c;
}

/// The plan for a shot with the balls at `chain` (cue ball, A, B, target).
Plan planShot(const std::vector<Vec2>& chain, int pocketKey, int cushion, Family family,
              const Constructions& g) {
  const auto& c = chain;
  const int t = static_cast<int>(c.size()) - 1;
  const Vec2 target = c[t];
  const Vec2 pocket = g.pocket(pocketKey);
  Plan plan;
  switch (family) {
    case Family::Direct: {
      plan.aim = g.ghost(target, pocket);
      plan.legs = {{0, c[0], plan.aim, t}, {t, target, pocket, -1}};
      break;
    }
    case Family::TargetBank: {
      const Vec2 bank = g.bank(target, pocket, cushion);
      plan.aim = g.ghost(target, bank);
      plan.legs = {{0, c[0], plan.aim, t}, {t, target, bank, -1}, {t, bank, pocket, -1}};
      plan.bankPoints = {bank};
      break;
    }
    case Family::Combination:
    case Family::DoubleCombination: {
      // Back from the pocket: each ball's ghost-ball point is where the ball before it goes.
      Vec2 next = g.ghost(target, pocket);
      std::vector<Vec2> ghosts(c.size());
      ghosts[t] = next;
      for (int i = t - 1; i >= 1; --i) ghosts[i] = next = g.ghost(c[i], next);
      plan.aim = ghosts[1];
      for (int i = 0; i < t; ++i) plan.legs.push_back({i, c[i], ghosts[i + 1], i + 1});
      plan.legs.push_back({t, target, pocket, -1});
      break;
    }
    case Family::CueBank: {
      const Vec2 meet = g.ghost(target, pocket);
      const Vec2 bank = g.bank(c[0], meet, cushion);
      plan.aim = bank;
      plan.legs = {{0, c[0], bank, -1}, {0, bank, meet, t}, {t, target, pocket, -1}};
      plan.bankPoints = {bank};
      break;
    }
  }
  return plan;
}

Plan idealPlan(const Layout& layout, Family family) {
  return planShot(layout.chain, layout.pocket, layout.cushion, family, trueTable(layout.table));
}

/// A layout a player would attempt: every ball and ghost-ball point on the table, every
/// intended path clear of the balls still at rest, every cut within the limit, banks off a
/// cushion and not into a pocket's mouth, and middle pockets entered at 45 degrees or more.
bool playable(const Layout& layout, const Plan& plan, double maxCutDegrees) {
  const double d = layout.table.ballDiameter;
  const auto lines = practice::contactLinesOf(layout.table);
  const auto pockets = practice::pocketsOf(layout.table);
  const auto onTable = [&](Vec2 p) {
    return p.x >= lines.left && p.x <= lines.right && p.y >= lines.top && p.y <= lines.bottom;
  };
  const auto& c = layout.chain;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (!onTable(c[i])) return false;
    for (std::size_t j = i + 1; j < c.size(); ++j)
      if (length(c[i] - c[j]) < d + 2) return false;
  }
  const double maxCut = std::cos(maxCutDegrees * kPi / 180);
  for (std::size_t k = 0; k < plan.legs.size(); ++k) {
    const Leg& leg = plan.legs[k];
    if (length(leg.to - leg.from) < 1e-9) return false;
    if (leg.object >= 0 && !onTable(leg.to)) return false;
    // Balls later in the chain than the mover are still where they were placed.
    for (int other = leg.mover + 1; other < static_cast<int>(c.size()); ++other)
      if (other != leg.object && distanceToSegment(c[other], leg.from, leg.to) < d + 2)
        return false;
    if (leg.object >= 0) {
      const auto next =
          std::find_if(plan.legs.begin() + static_cast<std::ptrdiff_t>(k), plan.legs.end(),
                       [&](const Leg& l) { return l.mover == leg.object; });
      if (next == plan.legs.end()) return false;
      const double cosCut = dot(unit(leg.to - leg.from), unit(next->to - next->from));
      if (cosCut < maxCut) return false;
    }
  }
  // A bank at least half a ball clear of every mouth on its cushion.
  for (Vec2 bank : plan.bankPoints) {
    for (int key = 1; key <= practice::kPocketCount; ++key) {
      const practice::Pocket& p = pockets[key - 1];
      const double clear = p.mouthHalfWidth + d / 2;
      if (key == 2 || key == 5) {
        if (std::abs(bank.x - p.point.x) < clear && std::abs(bank.y - p.point.y) < 2 * d)
          return false;
        continue;
      }
      const Vec2 corner{key % 3 == 1 ? lines.left : lines.right,
                        key <= 3 ? lines.top : lines.bottom};
      if (std::abs(bank.x - corner.x) < clear && std::abs(bank.y - corner.y) < clear) return false;
    }
  }
  if (layout.pocket == 2 || layout.pocket == 5) {
    const Leg& last = plan.legs.back();
    if (std::abs(unit(last.to - last.from).y) < std::sin(kPi / 4)) return false;
  }
  return true;
}

/// The pockets a target banked off each cushion can reach: those across the table.
std::vector<int> bankPockets(int cushion) {
  switch (cushion) {
    case 1:
      return {4, 5, 6};
    case 2:
      return {1, 2, 3};
    case 3:
      return {3, 6};
    default:
      return {1, 4};
  }
}

Layout randomLayout(Random& random, const FamilyInfo& info, double maxCutDegrees) {
  for (;;) {
    Layout layout;
    const double d = random.uniform(12, 30);
    const double width = random.uniform(760, 840);
    const double height = random.uniform(380, 420);
    const double left = random.uniform(20, 400);
    const double top = random.uniform(20, 300);
    layout.table = {left, top, left + width, top + height, d};
    if (info.family == Family::TargetBank) {
      layout.cushion = 1 + random.pick(4);
      const auto pockets = bankPockets(layout.cushion);
      layout.pocket = pockets[random.pick(static_cast<int>(pockets.size()))];
    } else {
      layout.cushion = info.family == Family::CueBank ? 1 + random.pick(4) : 0;
      layout.pocket = 1 + random.pick(6);
    }
    // Only the balls the shot needs: cue ball, temporary balls, target.
    const auto lines = practice::contactLinesOf(layout.table);
    for (int k = 0; k < info.tempBalls + 2; ++k)
      layout.chain.push_back(
          {random.uniform(lines.left, lines.right), random.uniform(lines.top, lines.bottom)});
    if (playable(layout, idealPlan(layout, info.family), maxCutDegrees)) return layout;
  }
}

/// The pixel under the pointer when the user points at `x`: pixel n covers [n - 0.5, n + 0.5).
int pixel(double x) {
  return static_cast<int>(std::floor(x + 0.5));
}
caromin::ScreenPoint pointedAt(Vec2 p) {
  return {static_cast<caromin::i16>(pixel(p.x)), static_cast<caromin::i16>(pixel(p.y))};
}
std::u16string decimal(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

/// Caromin's calibration as a user makes it on this table: the pointer on each cushion edge,
/// then on the leftmost and rightmost pixels of a ball (a pixel belongs to the ball when its
/// centre lies inside the ball).
accuracy::PointedCalibration pointAtCalibration(const practice::TableGeometry& table,
                                                Vec2 ballCentre) {
  const double r = table.ballDiameter / 2;
  const double row = pixel(ballCentre.y);  // the widest row of the ball's pixels
  const double halfChord = std::sqrt(r * r - (row - ballCentre.y) * (row - ballCentre.y));
  const int g = static_cast<int>(std::ceil(ballCentre.x - halfChord));
  const int h = static_cast<int>(std::floor(ballCentre.x + halfChord));
  return {decimal(pixel(table.edgeTop)),
          decimal(pixel(table.edgeBottom)),
          decimal(pixel(table.edgeLeft)),
          decimal(pixel(table.edgeRight)),
          decimal(std::abs(h - g)),
          u"1",
          g,
          h,
          static_cast<int>(row)};
}

/// Caromin's own derivation of the six field texts.
std::optional<caromin::TableCalibration> calibrate(const accuracy::PointedCalibration& pointed) {
  const auto result = caromin::deriveCalibration(pointed.texts());
  const auto* derived = std::get_if<caromin::DerivedCalibration>(&result);
  if (!derived) return std::nullopt;
  return derived->table;
}

/// The key sequence of a shot, typed with the pointer on each ball.
std::u16string keysOf(const Layout& layout, Family family) {
  const char16_t p = static_cast<char16_t>(u'0' + layout.pocket);
  const char16_t n = static_cast<char16_t>(u'0' + layout.cushion);
  switch (family) {
    case Family::Direct:
      return {u'1', p};
    case Family::TargetBank:
      return {u'1', u'7', n, p};
    case Family::Combination:
      return {u'2', u'1', p};
    case Family::DoubleCombination:
      return {u'2', u'2', u'1', p};
    case Family::CueBank:
      return {u'3', u'1', n, u'1', p};
  }
  return {};
}

/// Caromin's aim point: its own shot chain on the recorded pixels and its calibration.
std::optional<Vec2> carominAim(const Layout& layout, Family family,
                               const caromin::TableCalibration& calibration) {
  caromin::ShotState shot;
  const auto& c = layout.chain;
  shot.cueBall = pointedAt(c.front());
  shot.targetBall = pointedAt(c.back());
  if (c.size() > 2) shot.ballA = pointedAt(c[1]);
  if (c.size() > 3) shot.ballB = pointedAt(c[2]);
  const auto aim = caromin::shotChain(keysOf(layout, family), shot, calibration);
  if (!aim) return std::nullopt;
  return Vec2{static_cast<double>(aim->x), static_cast<double>(aim->y)};
}

Vec2 onPixel(Vec2 p) {
  return {static_cast<double>(pixel(p.x)), static_cast<double>(pixel(p.y))};
}

/// The exact constructions on what Caromin knows (the recorded pixels and its calibration),
/// the aim point then put on a pixel: Caromin without its truncations. With
/// `banksOnContactLines`, banks mirror on the calibration's cushion lines moved K inwards,
/// where the balls really turn.
Vec2 exactOnCarominsInput(const Layout& layout, Family family,
                          const caromin::TableCalibration& calibration, bool banksOnContactLines) {
  std::vector<Vec2> pointed;
  for (Vec2 p : layout.chain) pointed.push_back(onPixel(p));
  Constructions g = calibratedTable(calibration);
  if (banksOnContactLines) {
    const double k = std::floor(calibration.ballDiameter / 10.0);
    g.bankLines = {g.bankLines.left + k, g.bankLines.top + k, g.bankLines.right - k,
                   g.bankLines.bottom - k};
  }
  return onPixel(planShot(pointed, layout.pocket, layout.cushion, family, g).aim);
}

/// The balls of a layout as the practice table numbers them: the cue ball 0, the temporary
/// balls 1 and 2, the target kTarget.
std::vector<practice::Ball> ballsOf(const Layout& layout) {
  std::vector<practice::Ball> balls;
  for (std::size_t i = 0; i < layout.chain.size(); ++i) {
    const bool target = i + 1 == layout.chain.size();
    balls.push_back({target ? kTarget : static_cast<int>(i), layout.chain[i]});
  }
  return balls;
}

enum class Outcome { Potted, Short, Missed };

/// Strikes the cue ball towards `aim` and judges the target ball: in the named pocket; short
/// (struck, but at rest before it reached the cushion line of the pocket: it met no more
/// cushions than the bank its path takes); or missed (anything else).
Outcome play(const Layout& layout, const practice::PhysicsParams& params, Vec2 aim, Family family) {
  const practice::Shot shot = practice::strike(layout.table, params, ballsOf(layout), aim);
  bool struck = false;
  int cushions = 0;
  for (const practice::Event& e : shot.events()) {
    if (e.kind == practice::EventKind::Contact && (e.ball == kTarget || e.other == kTarget))
      struck = true;
    if (e.ball != kTarget) continue;
    if (e.kind == practice::EventKind::Cushion) ++cushions;
    if (e.kind == practice::EventKind::Pocketed)
      return e.pocket == layout.pocket ? Outcome::Potted : Outcome::Missed;
  }
  const int banks = family == Family::TargetBank ? 1 : 0;
  return struck && cushions <= banks ? Outcome::Short : Outcome::Missed;
}

/// The aimers compared, from Caromin to the ideal.
enum Aimer { kCaromin, kExactOnInput, kExactBanksInward, kIdealOnPixel, kIdeal, kAimers };

/// Caromin's precise aiming on the drawn table, with what it found and missed.
struct PreciseTally {
  int potted = 0;
  int rolledShort = 0;
  int noAim = 0;
  int pottedOnTruthFar = 0;      // the chain on the true balls, the far pixel on the cloth
  int pottedOnTruthScreen = 0;   // the same, the far pixel out to the screen's edge
  int pottedOnTruthExact = 0;    // the same, the exact aim point
  int pottedFound = 0;           // precise, calibrated with F: the table finder's exact values
  int foundRefused = 0;          // F found no table
  int foundEdgesDiffer = 0;      // F's edge fields are not the pointed ones
  int foundDiameterDiffers = 0;  // F's diameter field is not the G and H pointed
  int ballsNamed = 0;
  int ballsMissed = 0;                  // not found: recorded at the pointed pixel
  int cueBallMissed = 0;                // the pointer on the aim point's nearest pixel instead
  int fitDisagreed = 0;                 // the calibration's diameter, refined on each shot's balls
  std::vector<double> directionErrors;  // degrees, against the ideal aimer's direction
  std::vector<double> centreErrors;     // px, found balls against their true centres
  std::vector<double> diameterErrors;   // px, the chain's diameter against the true one
  std::vector<double> cueCentreErrors;  // px, the white ball found on the cloth
};

struct Tally {
  const char* family = "";
  int layouts = 0;
  int potted[kAimers] = {};
  int rolledShort[kAimers] = {};
  int noAim = 0;
  std::vector<double> aimErrors;        // Caromin's
  std::vector<double> directionErrors;  // Caromin's, degrees (with --precise)
  PreciseTally precise;
};

/// The angle in degrees between the strikes from `from` towards `a` and towards `b`.
double angleBetween(Vec2 from, Vec2 a, Vec2 b) {
  const Vec2 u = a - from;
  const Vec2 v = b - from;
  const double angle = std::atan2(std::abs(u.x * v.y - u.y * v.x), dot(u, v));
  return angle * 180 / kPi;
}

/// Plays the layout through the precise pipeline and adds what happened to `tally`.
void measurePrecisely(const Layout& layout, Family family, Vec2 ideal,
                      const accuracy::PointedCalibration& pointed,
                      const caromin::TableCalibration& calibration,
                      const practice::PhysicsParams& params, const accuracy::PreciseAimer& aimer,
                      PreciseTally& tally) {
  const accuracy::PreciseShot shot =
      aimer.aim(layout.table, ballsOf(layout), keysOf(layout, family), pointed, calibration);
  const int named = family == Family::CueBank ? 2 : static_cast<int>(layout.chain.size()) - 1;
  tally.ballsNamed += named;
  tally.ballsMissed += shot.ballsMissed;
  tally.fitDisagreed += !shot.calibrationFitted;
  tally.centreErrors.insert(tally.centreErrors.end(), shot.centreErrors.begin(),
                            shot.centreErrors.end());
  tally.diameterErrors.push_back(shot.diameter - layout.table.ballDiameter);
  if (shot.cueCentreError) tally.cueCentreErrors.push_back(*shot.cueCentreError);
  // The same chain on what the finder should have found, to tell its errors from the rest.
  const std::u16string keys = keysOf(layout, family);
  using accuracy::PointerOnLine;
  for (const auto& [pointer, potted] :
       {std::pair{PointerOnLine::FarOnTable, &tally.pottedOnTruthFar},
        std::pair{PointerOnLine::FarOnScreen, &tally.pottedOnTruthScreen},
        std::pair{PointerOnLine::AimPoint, &tally.pottedOnTruthExact}})
    if (const auto aim = accuracy::preciseAimOnTruth(layout.table, layout.chain, keys, pointer))
      *potted += play(layout, params, *aim, family) == Outcome::Potted;
  // The same shot calibrated with F instead of pointing; a ball not found is aimed as
  // standard aiming aims it, as the shot machine does.
  const accuracy::PreciseShot found =
      aimer.aim(layout.table, ballsOf(layout), keys, pointed, calibration,
                accuracy::Calibrated::ByFindingTheTable);
  tally.foundRefused += found.tableRefused;
  tally.foundEdgesDiffer += !found.tableRefused && !found.edgesAsPointed;
  tally.foundDiameterDiffers += !found.tableRefused && !found.diameterAsPointed;
  const std::optional<Vec2> foundAim =
      found.ballsMissed > 0 ? carominAim(layout, family, calibration) : found.aim;
  if (foundAim) tally.pottedFound += play(layout, params, *foundAim, family) == Outcome::Potted;
  // A shot with a ball not found is aimed as standard aiming aims it, as the shot machine does.
  const std::optional<Vec2> aim =
      shot.ballsMissed > 0 ? carominAim(layout, family, calibration) : shot.aim;
  if (!aim) {
    ++tally.noAim;
    return;
  }
  tally.cueBallMissed += shot.ballsMissed == 0 && !shot.cueBallFound;
  tally.directionErrors.push_back(angleBetween(layout.chain.front(), *aim, ideal));
  const Outcome outcome = play(layout, params, *aim, family);
  tally.potted += outcome == Outcome::Potted;
  tally.rolledShort += outcome == Outcome::Short;
}

Tally measure(const FamilyInfo& info, const Options& options, const practice::PhysicsParams& params,
              const accuracy::PreciseAimer* aimer, std::uint64_t stream) {
  // Each family draws from its own stream: more layouts for one leave the others alone.
  Random random(options.seed * 1000003u + stream);
  Tally tally;
  tally.family = info.name;
  for (int k = 0; k < options.layouts; ++k) {
    const Layout layout = randomLayout(random, info, options.maxCutDegrees);
    ++tally.layouts;
    const Vec2 ideal = idealPlan(layout, info.family).aim;
    const accuracy::PointedCalibration pointed =
        pointAtCalibration(layout.table, layout.chain.front());
    const auto calibration = calibrate(pointed);
    std::optional<Vec2> aims[kAimers];
    aims[kIdeal] = ideal;
    aims[kIdealOnPixel] = onPixel(ideal);
    if (calibration) {
      aims[kCaromin] = carominAim(layout, info.family, *calibration);
      aims[kExactOnInput] = exactOnCarominsInput(layout, info.family, *calibration, false);
      aims[kExactBanksInward] = exactOnCarominsInput(layout, info.family, *calibration, true);
    }
    for (int a = 0; a < kAimers; ++a) {
      if (!aims[a]) continue;
      const Outcome outcome = play(layout, params, *aims[a], info.family);
      tally.potted[a] += outcome == Outcome::Potted;
      tally.rolledShort[a] += outcome == Outcome::Short;
    }
    if (aimer && calibration)
      measurePrecisely(layout, info.family, ideal, pointed, *calibration, params, *aimer,
                       tally.precise);
    if (!aims[kCaromin]) {
      ++tally.noAim;
      continue;
    }
    // How far the strike line through Caromin's aim passes from the ideal aim point.
    tally.aimErrors.push_back(distanceToLine(ideal, layout.chain.front(), *aims[kCaromin]));
    if (aimer)
      tally.directionErrors.push_back(angleBetween(layout.chain.front(), *aims[kCaromin], ideal));
  }
  for (auto* errors : {&tally.aimErrors, &tally.directionErrors, &tally.precise.directionErrors,
                       &tally.precise.centreErrors, &tally.precise.cueCentreErrors})
    std::sort(errors->begin(), errors->end());
  return tally;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* arg = argv[i];
    const char* v = nullptr;
    if (!std::strcmp(arg, "--seed") && (v = value()))
      options.seed = std::strtoull(v, nullptr, 10);
    else if (!std::strcmp(arg, "--layouts") && (v = value()))
      options.layouts = std::atoi(v);
    else if (!std::strcmp(arg, "--speed") && (v = value()))
      options.strikeSpeed = std::atof(v);
    else if (!std::strcmp(arg, "--restitution") && (v = value()))
      options.restitution = std::atof(v);
    else if (!std::strcmp(arg, "--max-cut") && (v = value()))
      options.maxCutDegrees = std::atof(v);
    else if (!std::strcmp(arg, "--precise"))
      options.precise = true;
    else
      return false;
  }
  return options.layouts > 0 && options.strikeSpeed > 0 && options.restitution >= 0 &&
         options.restitution <= 1 && options.maxCutDegrees > 0 && options.maxCutDegrees < 90;
}

/// What the precise pipeline found on the drawn tables: its fallbacks, and how far the balls
/// and the diameter it found lie from the truth.
void printPreciseFindings(const std::vector<Tally>& tallies) {
  std::printf("\nwhere the precise difference comes from (pot rates)\n\n");
  const char* sources[] = {"precise",
                           "precise, calibrated with F",
                           "precise chain on the truth, far pixel",
                           "same, far pixel to the screen's edge",
                           "same, exact aim point",
                           "ideal"};
  std::printf("| %-30s |", "family");
  for (const char* c : sources) std::printf(" %s |", c);
  std::printf("\n|%s|", std::string(32, '-').c_str());
  for (const char* c : sources) std::printf("%s:|", std::string(std::strlen(c) + 1, '-').c_str());
  std::printf("\n");
  for (const Tally& t : tallies) {
    const int potted[] = {t.precise.potted,
                          t.precise.pottedFound,
                          t.precise.pottedOnTruthFar,
                          t.precise.pottedOnTruthScreen,
                          t.precise.pottedOnTruthExact,
                          t.potted[kIdeal]};
    std::printf("| %-30s |", t.family);
    for (std::size_t c = 0; c < std::size(sources); ++c)
      std::printf(" %*.1f%% |", static_cast<int>(std::strlen(sources[c])) - 1,
                  100.0 * potted[c] / t.layouts);
    std::printf("\n");
  }

  std::printf(
      "\nprecise aiming: what it found (drawn anti-aliased; centres and diameters against the "
      "truth, px)\n\n");
  struct Column {
    const char* title;
    int width;
  };
  const Column columns[] = {{"balls not found", 15},
                            {"cue ball not found", 18},
                            {"fit at H refused", 16},
                            {"no aim point", 12},
                            {"F: refused, edges / diameter not as pointed", 44},
                            {"ball centre error", 23},
                            {"cue ball centre error", 23},
                            {"diameter error", 24}};
  std::printf("| %-30s |", "family");
  for (const Column& c : columns) std::printf(" %*s |", c.width, c.title);
  std::printf("\n|%s|", std::string(32, '-').c_str());
  for (const Column& c : columns)
    std::printf("%s:|", std::string(static_cast<std::size_t>(c.width) + 1, '-').c_str());
  std::printf("\n");
  const auto stats = [](const std::vector<double>& sorted) {
    double mean = 0;
    for (double v : sorted) mean += v;
    mean /= static_cast<double>(std::max<std::size_t>(1, sorted.size()));
    const double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
    char text[64];
    std::snprintf(text, sizeof text, "mean %.3f, p95 %.3f", mean, p95);
    return std::string(text);
  };
  for (const Tally& t : tallies) {
    const PreciseTally& p = t.precise;
    char missed[32], cue[32], fit[32], none[32];
    std::snprintf(missed, sizeof missed, "%d of %d", p.ballsMissed, p.ballsNamed);
    std::snprintf(cue, sizeof cue, "%d", p.cueBallMissed);
    std::snprintf(fit, sizeof fit, "%d", p.fitDisagreed);
    std::snprintf(none, sizeof none, "%d", p.noAim);
    char byF[48];
    std::snprintf(byF, sizeof byF, "%d, %d / %d", p.foundRefused, p.foundEdgesDiffer,
                  p.foundDiameterDiffers);
    // The diameter's bias and its spread.
    double meanDiameter = 0;
    std::vector<double> sizes;
    for (double e : p.diameterErrors) {
      meanDiameter += e;
      sizes.push_back(std::abs(e));
    }
    meanDiameter /= static_cast<double>(std::max<std::size_t>(1, sizes.size()));
    std::sort(sizes.begin(), sizes.end());
    char diameter[64];
    std::snprintf(diameter, sizeof diameter, "mean %+.3f, |p95| %.3f", meanDiameter,
                  sizes.empty() ? 0.0 : sizes[sizes.size() * 95 / 100]);
    const std::string cells[] = {
        missed, cue, fit, none, byF, stats(p.centreErrors), stats(p.cueCentreErrors), diameter};
    std::printf("| %-30s |", t.family);
    for (std::size_t c = 0; c < std::size(columns); ++c)
      std::printf(" %*s |", columns[c].width, cells[c].c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: accuracy [--seed N] [--layouts N] [--speed PX_PER_S] "
                 "[--restitution E] [--max-cut DEGREES] [--precise]\n");
    return 2;
  }
  practice::PhysicsParams params;
  params.strikeSpeed = options.strikeSpeed;
  params.cushionRestitution = options.restitution;

  std::printf(
      "seed %llu, %d layouts per family, strike %.0f px/s, deceleration %.0f px/s^2, "
      "cushion restitution %.2f, cuts up to %.0f degrees\n\n",
      static_cast<unsigned long long>(options.seed), options.layouts, params.strikeSpeed,
      params.rollingDeceleration, params.cushionRestitution, options.maxCutDegrees);
  std::unique_ptr<accuracy::PreciseAimer> aimer;
  if (options.precise) aimer = std::make_unique<accuracy::PreciseAimer>();
  std::vector<Tally> tallies;
  std::uint64_t stream = 0;
  for (const FamilyInfo& info : kFamilies)
    tallies.push_back(measure(info, options, params, aimer.get(), stream++));

  const auto percent = [](const Tally& t, int n) { return 100.0 * n / t.layouts; };
  const auto meanAndP95 = [](const std::vector<double>& sorted, const char* format) {
    double mean = 0;
    for (double e : sorted) mean += e;
    mean /= static_cast<double>(std::max<std::size_t>(1, sorted.size()));
    const double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
    char text[64];
    std::snprintf(text, sizeof text, format, mean, p95);
    return std::string(text);
  };
  const auto rate = [&](const Tally& t, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", percent(t, n));
    return std::string(text);
  };
  // The first table; --precise adds its columns on the right.
  struct Column {
    const char* title;
    int width;
  };
  std::vector<Column> columns1 = {{"layouts", 7},      {"Caromin pot", 11},
                                  {"ideal pot", 9},    {"Caromin short", 13},
                                  {"ideal short", 11}, {"Caromin aim error px", 23}};
  if (aimer)
    columns1.insert(columns1.end(), {{"precise pot", 11},
                                     {"precise short", 13},
                                     {"Caromin direction error deg", 27},
                                     {"precise direction error deg", 27}});
  std::printf("| %-30s |", "family");
  for (const Column& c : columns1) std::printf(" %*s |", c.width, c.title);
  std::printf("\n|%s|", std::string(32, '-').c_str());
  for (const Column& c : columns1)
    std::printf("%s:|", std::string(static_cast<std::size_t>(c.width) + 1, '-').c_str());
  std::printf("\n");
  for (const Tally& t : tallies) {
    std::vector<std::string> cells = {std::to_string(t.layouts),
                                      rate(t, t.potted[kCaromin]),
                                      rate(t, t.potted[kIdeal]),
                                      std::to_string(t.rolledShort[kCaromin]),
                                      std::to_string(t.rolledShort[kIdeal]),
                                      meanAndP95(t.aimErrors, "mean %.2f, p95 %.2f")};
    if (aimer)
      cells.insert(cells.end(), {rate(t, t.precise.potted), std::to_string(t.precise.rolledShort),
                                 meanAndP95(t.directionErrors, "mean %.3f, p95 %.3f"),
                                 meanAndP95(t.precise.directionErrors, "mean %.3f, p95 %.3f")});
    std::printf("| %-30s |", t.family);
    for (std::size_t c = 0; c < cells.size(); ++c)
      std::printf(" %*s |", columns1[c].width, cells[c].c_str());
    std::printf("\n");
  }

  std::printf("\nwhere the difference comes from (pot rates)\n\n");
  const char* columns[kAimers] = {"Caromin", "exact on Caromin's input", "same, banks K inwards",
                                  "ideal, aim on a pixel", "ideal"};
  std::printf("| %-30s |", "family");
  for (const char* c : columns) std::printf(" %s |", c);
  std::printf("\n|%s|", std::string(32, '-').c_str());
  for (const char* c : columns) std::printf("%s:|", std::string(std::strlen(c) + 1, '-').c_str());
  std::printf("\n");
  for (const Tally& t : tallies) {
    std::printf("| %-30s |", t.family);
    for (int a = 0; a < kAimers; ++a)
      std::printf(" %*.1f%% |", static_cast<int>(std::strlen(columns[a])) - 1,
                  percent(t, t.potted[a]));
    std::printf("\n");
  }
  for (std::size_t f = 0; f < tallies.size(); ++f)
    if (tallies[f].noAim)
      std::printf("\n%s: Caromin gave no aim point in %d layouts (counted as misses)\n",
                  tallies[f].family, tallies[f].noAim);
  if (aimer) printPreciseFindings(tallies);
  return 0;
}
