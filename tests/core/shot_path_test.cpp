// The shot's path drawn over the game, through the whole program on the fake desktop: for each
// kind of shot the drawn points are the chain's own (ghost-ball points, bank points, pocket),
// in standard and in precise aiming; and the path is on the screen from the glide's first
// step until the shot ends, however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/drawn_balls.h"
#include "program_fixture.h"
#include "shot/aim_geometry.h"

namespace caromin {

void PrintTo(const PathPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ")";
}
void PrintTo(const ShotPath& path, std::ostream* os) {
  *os << "lines";
  for (const PathLine& l : path.lines) {
    *os << " ";
    PrintTo(l.from, os);
    *os << "->";
    PrintTo(l.to, os);
  }
  *os << "; ghost balls";
  for (const PathCircle& c : path.ghostBalls) {
    *os << " ";
    PrintTo(c.centre, os);
    *os << "/" << c.diameter;
  }
  *os << "; found balls " << path.foundBalls.size() << "; marks";
  for (const PathMark& m : path.marks) {
    *os << " " << static_cast<int>(m.kind) << "@";
    PrintTo(m.at, os);
  }
}

namespace {

PathPoint at(ScreenPoint p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

class ShotPathTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    start();
    calibrate(u"100", u"500", u"80", u"880", u"20");
  }

  /// Types `keys`, pointing for each at the given pixel, and lets the interpreter run.
  void type(const std::vector<std::pair<char, ScreenPoint>>& keys) {
    for (const auto& [code, where] : keys) {
      keyAt(code, where.x, where.y);
      wait(1);
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Standard aiming: the path, point for point, is the chain of whole pixels.

constexpr ScreenPoint kTarget{500, 300};
constexpr ScreenPoint kBallA{350, 350};
constexpr ScreenPoint kBallB{420, 330};
constexpr ScreenPoint kCue{200, 420};
constexpr ScreenPoint kAnywhere{700, 450};  ///< where the keys that name no ball are typed

/// The chain's constructions on the calibrated table, each a step of the shot's story.
struct Chain {
  const TableCalibration& t;
  ScreenPoint ghost(ScreenPoint ball, ScreenPoint to) const {
    return ghostBallPoint(ball, to, t.ballDiameter).value();
  }
  ScreenPoint bank(ScreenPoint from, ScreenPoint to, char16_t cushion) const {
    return bankPoint(from, to, cushion, t).value();
  }
  ScreenPoint pocket(char16_t key) const { return pocketPoint(key, t).value(); }
};

struct StandardCase {
  const char* name;
  std::vector<std::pair<char, ScreenPoint>> keys;
  /// The drawn path, and the first contact (where the pointer goes).
  std::function<std::pair<ShotPath, ScreenPoint>(const Chain&)> expected;
};

ShotPath pathOf(std::vector<std::pair<ScreenPoint, ScreenPoint>> lines,
                std::vector<ScreenPoint> ghosts, std::vector<ScreenPoint> banks,
                std::optional<ScreenPoint> pocket, double diameter) {
  ShotPath path;
  path.ballDiameter = diameter;
  for (const auto& [from, to] : lines) path.lines.push_back({at(from), at(to)});
  for (ScreenPoint g : ghosts) path.ghostBalls.push_back({at(g), diameter});
  for (ScreenPoint b : banks) path.marks.push_back({at(b), PathMarkKind::Bank});
  if (pocket) path.marks.push_back({at(*pocket), PathMarkKind::Pocket});
  return path;
}

const std::vector<StandardCase>& standardCases() {
  static const std::vector<StandardCase> cases = {
      {"Direct",
       {{'1', kTarget}, {'3', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('3'), g = c.ghost(kTarget, p);
         return std::pair{pathOf({{kTarget, p}}, {g}, {}, p, c.t.ballDiameter), g};
       }},
      {"TargetBank",
       {{'1', kTarget}, {'7', kAnywhere}, {'2', kAnywhere}, {'3', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('3'), k = c.bank(kTarget, p, '2'), g = c.ghost(kTarget, k);
         return std::pair{pathOf({{kTarget, k}, {k, p}}, {g}, {k}, p, c.t.ballDiameter), g};
       }},
      {"Combination",
       {{'2', kBallA}, {'1', kTarget}, {'3', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('3'), gt = c.ghost(kTarget, p), ga = c.ghost(kBallA, gt);
         return std::pair{pathOf({{kBallA, gt}, {kTarget, p}}, {ga, gt}, {}, p, c.t.ballDiameter),
                          ga};
       }},
      {"CombinationOntoTheTargetsCentre",
       {{'2', kBallA}, {'1', kTarget}, {'7', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint ga = c.ghost(kBallA, kTarget);
         return std::pair{pathOf({{kBallA, kTarget}}, {ga}, {}, std::nullopt, c.t.ballDiameter),
                          ga};
       }},
      {"TwoBallCombination",
       {{'2', kBallA}, {'2', kBallB}, {'1', kTarget}, {'6', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('6'), gt = c.ghost(kTarget, p), gb = c.ghost(kBallB, gt),
                           ga = c.ghost(kBallA, gb);
         return std::pair{pathOf({{kBallA, gb}, {kBallB, gt}, {kTarget, p}}, {ga, gb, gt}, {}, p,
                                 c.t.ballDiameter),
                          ga};
       }},
      {"BankedCombination",
       {{'2', kBallA}, {'3', kAnywhere}, {'2', kAnywhere}, {'1', kTarget}, {'2', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('2'), gt = c.ghost(kTarget, p), k = c.bank(kBallA, gt, '2'),
                           ga = c.ghost(kBallA, k);
         return std::pair{
             pathOf({{kBallA, k}, {k, gt}, {kTarget, p}}, {ga, gt}, {k}, p, c.t.ballDiameter), ga};
       }},
      {"CueBank",
       {{'3', kAnywhere}, {'1', kCue}, {'3', kAnywhere}, {'1', kTarget}, {'3', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('3'), gt = c.ghost(kTarget, p), k = c.bank(kCue, gt, '3');
         return std::pair{
             pathOf({{kCue, k}, {k, gt}, {kTarget, p}}, {gt}, {k}, p, c.t.ballDiameter), k};
       }},
      {"CueBankCombination",
       {{'3', kAnywhere},
        {'1', kCue},
        {'4', kAnywhere},
        {'2', kBallA},
        {'1', kTarget},
        {'1', kAnywhere}},
       [](const Chain& c) {
         const ScreenPoint p = c.pocket('1'), gt = c.ghost(kTarget, p), ga = c.ghost(kBallA, gt),
                           k = c.bank(kCue, ga, '4');
         return std::pair{pathOf({{kCue, k}, {k, ga}, {kBallA, gt}, {kTarget, p}}, {ga, gt}, {k}, p,
                                 c.t.ballDiameter),
                          k};
       }},
  };
  return cases;
}

TEST_F(ShotPathTest, StandardAimingDrawsTheChainsOwnPoints) {
  program.state().preferences.showShotPath = true;
  for (const StandardCase& c : standardCases()) {
    SCOPED_TRACE(c.name);
    type(c.keys);
    wait(500);  // the glide is over; the dwell holds the pointer
    const auto [path, firstContact] = c.expected(Chain{table()});
    ASSERT_TRUE(desktop.shownPath) << "no path on the screen";
    EXPECT_EQ(*desktop.shownPath, path);
    EXPECT_EQ(desktop.pointer, (CursorPos{firstContact.x, firstContact.y}))
        << "the path's first contact is not where the pointer was sent";
    EXPECT_TRUE(desktop.screenReads.empty()) << "standard aiming read the screen";
    wait(1500);  // the dwell runs out
    EXPECT_FALSE(desktop.shownPath);
  }
}

// ---------------------------------------------------------------------------------------------
// Precise aiming: the path is the chain of the balls found on the screen, to a fraction of a
// pixel, with each ball's outline as it was found and the cue ball's way to the first contact.

constexpr double kDiameter = 20.6;
// The table's cushion edges are the pixels 100, 500, 80 and 880: a ball's centre touches a
// cushion half a ball inside them.
constexpr double kTop = 100 + kDiameter / 2, kBottom = 500 - kDiameter / 2;
constexpr double kLeft = 80 + kDiameter / 2, kRight = 880 - kDiameter / 2;

PathPoint operator-(PathPoint a, PathPoint b) {
  return {a.x - b.x, a.y - b.y};
}

PathPoint ghost(PathPoint ball, PathPoint to) {
  const PathPoint d = ball - to;
  const double length = std::hypot(d.x, d.y);
  return {ball.x + d.x * kDiameter / length, ball.y + d.y * kDiameter / length};
}

/// The bank point on the top cushion between a ball at `from` and the point `to`.
PathPoint topBank(PathPoint from, PathPoint to) {
  const double d1 = from.y - kTop, d2 = to.y - kTop;
  return {from.x + (to.x - from.x) * d1 / (d1 + d2), kTop};
}

ScreenPoint pixelUnder(PathPoint p) {
  return {static_cast<i16>(std::floor(p.x + 0.5)), static_cast<i16>(std::floor(p.y + 0.5))};
}

struct PreciseCase {
  const char* name;
  std::vector<std::pair<char, std::optional<PathPoint>>> keys;  ///< a ball's centre, or none
  std::vector<PathLine> lines;
  std::vector<PathPoint> ghosts;
  std::vector<PathMark> marks;
};

const PathPoint kCueAt{203.37, 402.71};
const PathPoint kTargetAt{561.29, 254.46};
const PathPoint kBallAt{412.62, 318.18};
const PathPoint kTopRight{kRight, kTop};
const PathPoint kBottomLeft{kLeft, kBottom};

const std::vector<PreciseCase>& preciseCases() {
  static const std::vector<PreciseCase> cases = [] {
    const PathPoint gt = ghost(kTargetAt, kTopRight);
    const PathPoint ga = ghost(kBallAt, gt);
    const PathPoint bankOfCue = topBank(kCueAt, gt);
    const PathPoint bankOfTarget = topBank(kTargetAt, kBottomLeft);
    const PathPoint gBanked = ghost(kTargetAt, bankOfTarget);
    const PathMark pocket{kTopRight, PathMarkKind::Pocket};
    return std::vector<PreciseCase>{
        {"Direct",
         {{'1', kTargetAt}, {'3', std::nullopt}},
         {{kCueAt, gt}, {kTargetAt, kTopRight}},
         {gt},
         {pocket}},
        {"TargetBank",
         {{'1', kTargetAt}, {'7', std::nullopt}, {'1', std::nullopt}, {'4', std::nullopt}},
         {{kCueAt, gBanked}, {kTargetAt, bankOfTarget}, {bankOfTarget, kBottomLeft}},
         {gBanked},
         {{bankOfTarget, PathMarkKind::Bank}, {kBottomLeft, PathMarkKind::Pocket}}},
        {"Combination",
         {{'2', kBallAt}, {'1', kTargetAt}, {'3', std::nullopt}},
         {{kCueAt, ga}, {kBallAt, gt}, {kTargetAt, kTopRight}},
         {ga, gt},
         {pocket}},
        {"CueBank",
         {{'3', std::nullopt},
          {'1', kCueAt},
          {'1', std::nullopt},
          {'1', kTargetAt},
          {'3', std::nullopt}},
         {{kCueAt, bankOfCue}, {bankOfCue, gt}, {kTargetAt, kTopRight}},
         {gt},
         {{bankOfCue, PathMarkKind::Bank}, pocket}},
    };
  }();
  return cases;
}

void expectNear(PathPoint drawn, PathPoint exact, const char* what) {
  EXPECT_NEAR(drawn.x, exact.x, 0.3) << what;
  EXPECT_NEAR(drawn.y, exact.y, 0.3) << what;
}

TEST_F(ShotPathTest, PreciseAimingDrawsTheChainOfTheBallsFoundAndTheirOutlines) {
  program.state().preferences.showShotPath = true;
  program.state().preferences.preciseAiming = true;
  desktop.screenPixels = drawBalls(
      PixelRect{0, 0, 1024, 768}, pool_colours::greenCloth,
      {poolBall(0, kCueAt.x, kCueAt.y, kDiameter), poolBall(2, kBallAt.x, kBallAt.y, kDiameter),
       poolBall(11, kTargetAt.x, kTargetAt.y, kDiameter)});
  calibrate(u"100", u"500", u"80", u"880", u"21");
  for (const PreciseCase& c : preciseCases()) {
    SCOPED_TRACE(c.name);
    desktop.screenReads.clear();
    std::vector<PathPoint> named;
    for (const auto& [code, ball] : c.keys) {
      const ScreenPoint pixel = pixelUnder(ball.value_or(PathPoint{700, 450}));
      keyAt(code, pixel.x, pixel.y);
      wait(1);
      if (ball) named.push_back(*ball);
    }
    wait(600);
    ASSERT_TRUE(desktop.shownPath) << "no path on the screen";
    const ShotPath& path = *desktop.shownPath;
    ASSERT_EQ(path.lines.size(), c.lines.size()) << ::testing::PrintToString(path);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      expectNear(path.lines[i].from, c.lines[i].from, "a line's start");
      expectNear(path.lines[i].to, c.lines[i].to, "a line's end");
    }
    ASSERT_EQ(path.ghostBalls.size(), c.ghosts.size()) << ::testing::PrintToString(path);
    for (std::size_t i = 0; i < c.ghosts.size(); ++i) {
      expectNear(path.ghostBalls[i].centre, c.ghosts[i], "a ghost ball");
      EXPECT_NEAR(path.ghostBalls[i].diameter, kDiameter, 0.2);
    }
    ASSERT_EQ(path.marks.size(), c.marks.size()) << ::testing::PrintToString(path);
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(path.marks[i].kind, c.marks[i].kind);
      expectNear(path.marks[i].at, c.marks[i].at, "a mark");
    }
    // Every ball the shot names, and the cue ball found on the cloth, outlined as found.
    if (std::find(named.begin(), named.end(), kCueAt) == named.end()) named.push_back(kCueAt);
    ASSERT_EQ(path.foundBalls.size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
      expectNear(path.foundBalls[i].centre, named[i], "a found ball");
      EXPECT_NEAR(path.foundBalls[i].diameter, kDiameter, 0.2);
    }
    // Read first, drawn after: no read of this shot could see the path.
    EXPECT_FALSE(desktop.screenReads.empty());
    EXPECT_EQ(desktop.readsBeforePath, desktop.screenReads.size());
    wait(1500);
    EXPECT_FALSE(desktop.shownPath);
  }
}

TEST_F(ShotPathTest, ABallNotFoundIsMarkedWhereTheUserPointed) {
  program.state().preferences.showShotPath = true;
  program.state().preferences.preciseAiming = true;
  // The target is not on the screen: the cloth alone, and the cue ball.
  desktop.screenPixels = drawBalls(PixelRect{0, 0, 1024, 768}, pool_colours::greenCloth,
                                   {poolBall(0, kCueAt.x, kCueAt.y, kDiameter)});
  type({{'1', {560, 250}}, {'3', kAnywhere}});
  wait(600);
  ASSERT_TRUE(desktop.shownPath);
  const std::vector<PathMark>& marks = desktop.shownPath->marks;
  EXPECT_NE(std::find(marks.begin(), marks.end(), PathMark{{560, 250}, PathMarkKind::NotFound}),
            marks.end())
      << ::testing::PrintToString(*desktop.shownPath);
  // The shot is then aimed as standard aiming aims it: the cue ball is not looked for, and no
  // outline claims a ball the aim did not use.
  EXPECT_TRUE(desktop.shownPath->foundBalls.empty())
      << ::testing::PrintToString(*desktop.shownPath);
}

// ---------------------------------------------------------------------------------------------
// When the path is on the screen.

struct Action {
  enum Kind { Shoot, Wait, Key, TimeClick } kind;
  int value = 0;
  bool shownAfter = false;  ///< whether the path is on the screen afterwards
};

struct EventCase {
  const char* name;
  bool asked = true;  ///< the preference
  std::vector<Action> actions;
  int drawn = 1;  ///< how many paths were drawn in all
};

void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<EventCase>& eventCases() {
  using A = Action;
  static const std::vector<EventCase> cases = {
      {"NotAskedFor", false, {{A::Shoot}, {A::Wait, 20}, {A::Wait, 500}, {A::Wait, 1500}}, 0},
      {"FromTheGlidesFirstStepToTheDwellsEnd",
       true,
       {{A::Shoot}, {A::Wait, 20, true}, {A::Wait, 500, true}, {A::Wait, 1500}}},
      {"CancelledWithZero",
       true,
       {{A::Shoot}, {A::Wait, 100, true}, {A::Key, '0'}, {A::Wait, 1500}}},
      {"Escape", true, {{A::Shoot}, {A::Wait, 100, true}, {A::Key, 27}}},
      {"TimeClickedDuringTheDwell",
       true,
       {{A::Shoot}, {A::Wait, 100, true}, {A::TimeClick}, {A::Wait, 1500}}},
      {"TimeClickedBeforeTheGlide", true, {{A::Shoot}, {A::TimeClick}, {A::Wait, 1500}}, 0},
      {"NudgesKeepIt", true, {{A::Shoot}, {A::Wait, 100, true}, {A::Key, 'w', true}}},
      {"ANewShot",
       true,
       {{A::Shoot}, {A::Wait, 100, true}, {A::Wait, 1500}, {A::Shoot}, {A::Wait, 20, true}},
       2},
  };
  return cases;
}

class ShotPathEventsTest : public ShotPathTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ShotPathEventsTest, IsOnTheScreenFromTheGlideUntilTheShotEnds) {
  const EventCase& c = GetParam();
  program.state().preferences.showShotPath = c.asked;
  for (const Action& a : c.actions) {
    switch (a.kind) {
      case Action::Shoot:
        type({{'1', kTarget}, {'3', {600, 220}}});
        break;
      case Action::Wait:
        wait(a.value);
        break;
      case Action::Key:
        key(a.value);
        break;
      case Action::TimeClick:
        panel().fire(WindowEvent::Click, "Label7");
        break;
    }
    EXPECT_EQ(desktop.shownPath.has_value(), a.shownAfter)
        << "after action " << (&a - c.actions.data());
  }
  EXPECT_EQ(desktop.pathsShown, c.drawn);
  // Taken off only what was on the screen: hiding costs nothing when nothing is shown.
  EXPECT_EQ(desktop.pathsHidden, desktop.pathsShown - (desktop.shownPath ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Events, ShotPathEventsTest, ::testing::ValuesIn(eventCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace caromin
