// Bringing the cursor to the aim point on a running program: the glide, the dwell with its
// countdown and the panel reset, the cursor keys, the cancel key and the exit slide.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "printers.h"
#include "program_fixture.h"

namespace caromin {

namespace testing {
namespace {

constexpr char16_t kStartPrompt[] = u"按键:1.目标球 2.临时球A 3.碰岸";
constexpr char16_t kDonePrompt[] = u"按键:已将鼠标送往运算位置,按鼠标左键击球.";

std::string u8(const std::u16string& text) {
  return utf16ToUtf8(text);
}
CursorPos at(ScreenPoint p) {
  return {p.x, p.y};
}

class AimExecution : public ProgramTest {
 protected:
  /// Starts the program and confirms a table with ball diameter 20 (cushion lines at 100 and
  /// 400, 100 and 700) and the given dwell. The shot's ticks then fall 5 ms off the coordinate
  /// line's 50 ms samples, so a test can move the pointer between a sample and a tick.
  void arm(const std::u16string& dwell = u"1") {
    start();
    calibrate(u"92", u"408", u"92", u"708", u"19", dwell);
    wait(5);
  }

  /// Plays 2 1 7 (temporary ball A at `a` onto the centre of the target ball at `t`), whose
  /// aim point is the ghost-ball point of `a` towards `t`; the pointer is at `cursor` when
  /// the interpreter completes the shot and the glide sets out.
  void fullHit(ScreenPoint a, ScreenPoint t, ScreenPoint cursor) {
    keyAt('2', a.x, a.y);
    wait(10);
    keyAt('1', t.x, t.y);
    wait(10);
    keyAt('7', t.x, t.y);
    pointer(cursor.x, cursor.y);
    wait(10);
  }

  /// One tick of the shot's 10 ms timers, with the pointer moved to `stray` 1 ms before it:
  /// after the coordinate line's last sample, as a user's hand would.
  void tickWithPointerAt(ScreenPoint stray) {
    wait(9);
    pointer(stray.x, stray.y);
    wait(1);
  }

  std::string timeLabel() { return u8(panel().countdown.text()); }

  /// Every text "Time:" has shown, in order.
  std::vector<std::string> timeTexts() {
    std::vector<std::string> texts;
    for (const std::u16string& change : labels.changes)
      if (change.rfind(u"Form1.Label7=", 0) == 0) texts.push_back(u8(change.substr(13)));
    return texts;
  }

  void expectStartState() {
    EXPECT_EQ(shot().keySequence, u"");
    EXPECT_EQ(shot().maxKeyCode, 51);
    EXPECT_EQ(u8(panel().stepLine.text()), "步骤:");
    EXPECT_EQ(u8(panel().keyPrompt.text()), u8(kStartPrompt));
    EXPECT_EQ(u8(panel().recordLine.text()), "Record:");
    for (const ScreenPoint& ball : {shot().targetBall, shot().ballA, shot().ballB, shot().cueBall})
      EXPECT_EQ(ball, (ScreenPoint{}));
    EXPECT_FALSE(panel().dwellTimer.enabled());
  }
};

// ---- Glide ----------------------------------------------------------------------------------

struct GlideCase {
  std::string name;
  ScreenPoint from;
  ScreenPoint aim;
  std::vector<CursorPos> path;  ///< the cursor after each tick; the glide ends in the last
  /// The user moves the mouse to this place before the given tick (1-based).
  std::optional<std::pair<int, CursorPos>> userMove;
};

/// Names the case in test listings.
void PrintTo(const GlideCase& c, std::ostream* os) {
  *os << c.name;
}

class AimExecutionGlide : public AimExecution, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(AimExecutionGlide, StepsThirtyPixelsPerAxisAndSnapsTheLastStretch) {
  const GlideCase& c = GetParam();
  arm();
  // A 20 pixels right of the aim point, T 100 further: the ghost-ball point is the aim point.
  const ScreenPoint a{static_cast<i16>(c.aim.x + 20), c.aim.y};
  const ScreenPoint t{static_cast<i16>(c.aim.x + 120), c.aim.y};
  fullHit(a, t, c.from);
  ASSERT_EQ(shot().aimPoint, c.aim);
  EXPECT_EQ(shot().trackPoint, c.from);
  EXPECT_TRUE(panel().glideTimer.enabled());
  EXPECT_FALSE(panel().dwellTimer.enabled());

  const std::size_t ticks = c.path.size();
  for (std::size_t tick = 1; tick <= ticks; ++tick) {
    SCOPED_TRACE(tick);
    if (c.userMove && c.userMove->first == static_cast<int>(tick))
      pointer(c.userMove->second.x, c.userMove->second.y);
    wait(10);
    EXPECT_EQ(desktop.pointer, c.path[tick - 1]);
    EXPECT_EQ(panel().glideTimer.enabled(), tick < ticks);
    EXPECT_EQ(panel().dwellTimer.enabled(), tick == ticks);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AimExecutionGlide,
    ::testing::Values(
        // Y snaps in the first tick, X 70 away takes two steps and snaps the last 10.
        GlideCase{"example", {100, 100}, {200, 130}, {{130, 130}, {160, 130}, {200, 130}}, {}},
        GlideCase{"from_the_aim_point", {200, 130}, {200, 130}, {{200, 130}}, {}},
        // 30 pixels away counts as close enough.
        GlideCase{"thirty_away_snaps", {100, 100}, {160, 130}, {{160, 130}}, {}},
        // Diagonal while both axes are far; X snaps first and then stays.
        GlideCase{"up_and_left",
                  {400, 400},
                  {200, 130},
                  {{370, 370},
                   {340, 340},
                   {310, 310},
                   {280, 280},
                   {250, 250},
                   {200, 220},
                   {200, 190},
                   {200, 130}},
                  {}},
        // The direction follows the real cursor, the step the glide position: with the cursor
        // on the aim point's X both steps apply and cancel, past it the glide steps back.
        GlideCase{"user_moves_onto_the_aim_x",
                  {100, 100},
                  {200, 130},
                  {{130, 130}, {130, 130}, {160, 130}, {200, 130}},
                  std::pair{2, CursorPos{200, 130}}},
        GlideCase{"user_moves_past_the_aim",
                  {100, 100},
                  {200, 130},
                  {{130, 130}, {100, 130}, {130, 130}, {160, 130}, {200, 130}},
                  std::pair{2, CursorPos{260, 130}}}),
    [](const ::testing::TestParamInfo<GlideCase>& param) { return param.param.name; });

TEST_F(AimExecution, GlideHeldAtTheScreenEdgeOnTheAimLineEndsThere) {
  arm();
  // An aim point above the screen: the glide position leaves the screen while the pointer
  // stays on its top row.
  fullHit({220, -300}, {320, -300}, {200, 100});
  ASSERT_EQ(shot().aimPoint, (ScreenPoint{200, -300}));
  desktop.pointerStaysOnScreen = true;
  for (int tick = 0; tick < 5; ++tick) wait(10);
  ASSERT_EQ(desktop.pointer, (CursorPos{200, 0}));
  ASSERT_EQ(shot().trackPoint, (ScreenPoint{200, -50}));

  // Any key puts the aim point on the pointer, now on the top row, 50 pixels from the glide
  // position: both steps cancel on Y, and nothing would ever move again.
  key('x');
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{200, 0}));
  wait(10);
  wait(10);
  EXPECT_FALSE(panel().glideTimer.enabled());
  EXPECT_TRUE(panel().dwellTimer.enabled());
  EXPECT_EQ(shot().trackPoint, (ScreenPoint{200, 0}));
  EXPECT_EQ(desktop.pointer, (CursorPos{200, 0}));

  // The dwell follows, and then the pointer is the user's again.
  wait(1000);
  expectStartState();
  pointer(500, 500);
  wait(100);
  EXPECT_EQ(desktop.pointer, (CursorPos{500, 500}));
}

TEST_F(AimExecution, ShotWithoutSolutionNeitherAimsNorGlides) {
  arm();
  // Temporary ball A and the target ball recorded at the same point: no direction.
  keyAt('2', 250, 250);
  wait(10);
  keyAt('1', 250, 250);
  wait(10);
  keyAt('7', 260, 270);
  pointer(300, 300);
  const std::size_t movesBefore = desktop.cursorMoves.size();
  wait(10);
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{260, 270}));  // as the 7 key left it
  EXPECT_EQ(shot().trackPoint, (ScreenPoint{300, 300}));
  EXPECT_FALSE(panel().glideTimer.enabled());
  EXPECT_EQ(u8(panel().stepLine.text()), "步骤:临时球A->目标球->[仅中球]");
  EXPECT_EQ(u8(panel().keyPrompt.text()), u8(kDonePrompt));

  // The panel keeps the completed shot until the user cancels it.
  wait(3000);
  EXPECT_EQ(shot().keySequence, u"217");
  EXPECT_EQ(shot().maxKeyCode, 1);
  EXPECT_EQ(desktop.cursorMoves.size(), movesBefore);
  key('0');
  wait(10);
  expectStartState();
}

// ---- Dwell and panel reset ------------------------------------------------------------------

struct DwellCase {
  std::u16string seconds;
  /// "Time:" after each tick that holds the cursor: runs of (count, text).
  std::vector<std::pair<int, std::string>> countdown;
};

/// Names the case in test listings.
void PrintTo(const DwellCase& c, std::ostream* os) {
  *os << utf16ToUtf8(c.seconds) << " s";
}

class AimExecutionDwell : public AimExecution, public ::testing::WithParamInterface<DwellCase> {};

TEST_P(AimExecutionDwell, HoldsTheCursorCountsDownAndResetsThePanel) {
  const DwellCase& c = GetParam();
  arm(c.seconds);
  fullHit({220, 130}, {320, 130}, {200, 130});
  wait(10);  // the glide snaps at once and starts the dwell
  ASSERT_TRUE(panel().dwellTimer.enabled());
  const ScreenPoint aim = shot().aimPoint;

  std::vector<std::string> shown;
  ScreenPoint stray;
  int pinned = 0;
  for (int tick = 1; tick <= 2000; ++tick) {
    stray = {static_cast<i16>(40 + tick % 37), static_cast<i16>(600 - tick % 23)};
    tickWithPointerAt(stray);
    if (shot().keySequence.empty()) break;  // the reset came in this tick
    shown.push_back(timeLabel());
    pinned += desktop.pointer == at(aim);
    EXPECT_EQ(u8(panel().keyPrompt.text()), u8(kDonePrompt));
  }
  std::vector<std::string> expected;
  for (const auto& [count, text] : c.countdown) expected.insert(expected.end(), count, text);
  EXPECT_EQ(shown, expected);  // as many ticks as the dwell holds, and their texts
  EXPECT_EQ(pinned, static_cast<int>(shown.size()));

  // The reset tick reads the pointer afresh: the cursor stays where the user left it.
  expectStartState();
  EXPECT_EQ(timeLabel(), "Time:0");
  EXPECT_EQ(shot().aimPoint, stray);
  EXPECT_EQ(desktop.pointer, at(stray));
  const std::size_t moves = desktop.cursorMoves.size();
  wait(500);
  EXPECT_EQ(desktop.cursorMoves.size(), moves);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, AimExecutionDwell,
    ::testing::Values(DwellCase{u"1", {{98, "Time:1"}, {1, "Time:0"}}},
                      DwellCase{u"2", {{98, "Time:2"}, {100, "Time:1"}, {1, "Time:0"}}}),
    [](const ::testing::TestParamInfo<DwellCase>& param) {
      return "dwell_" + u8(param.param.seconds);
    });

// ---- Cursor keys ----------------------------------------------------------------------------

TEST_F(AimExecution, NudgesMoveTheAimPointFromTheCursorAtTheKeyPress) {
  start();
  wait(10);
  struct Nudge {
    int code;
    int dx;
    int dy;
  };
  const Nudge nudges[] = {
      {'w', 0, -1}, {'W', 0, -1}, {'s', 0, 1},  {'S', 0, 1}, {'a', -1, 0}, {'A', -1, 0},
      {'d', 1, 0},  {'D', 1, 0},  {23, 0, -10}, {19, 0, 10}, {1, -10, 0},  {4, 10, 0},
      {'q', 0, 0},  {'x', 0, 0},  {'5', 0, 0},  {'e', 0, 0},
  };
  int row = 0;
  for (const Nudge& n : nudges) {
    SCOPED_TRACE(n.code);
    // A new place for every key: the previous aim point plays no part.
    const int x = 400 + 13 * row;
    const int y = 300 - 7 * row;
    ++row;
    const std::size_t moves = desktop.cursorMoves.size();
    keyAt(n.code, x, y);
    EXPECT_EQ(shot().aimPoint,
              (ScreenPoint{static_cast<i16>(x + n.dx), static_cast<i16>(y + n.dy)}));
    if (n.dx == 0 && n.dy == 0) {
      EXPECT_EQ(desktop.cursorMoves.size(), moves);
    } else {
      ASSERT_EQ(desktop.cursorMoves.size(), moves + 1);
      EXPECT_EQ(desktop.cursorMoves.back(), (CursorPos{x + n.dx, y + n.dy}));
    }
  }
}

TEST_F(AimExecution, NudgesDuringTheDwellMoveThePinnedPoint) {
  arm();
  // A (420, 300) towards T (520, 300): aim point (400, 300).
  fullHit({420, 300}, {520, 300}, {400, 300});
  wait(10);
  ASSERT_TRUE(panel().dwellTimer.enabled());
  tickWithPointerAt({390, 310});
  ASSERT_EQ(desktop.pointer, (CursorPos{400, 300}));

  key('w');
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{400, 299}));
  EXPECT_EQ(desktop.pointer, (CursorPos{400, 299}));
  for (int tick = 0; tick < 3; ++tick) {
    tickWithPointerAt({10, 10});
    EXPECT_EQ(desktop.pointer, (CursorPos{400, 299}));
  }
  key(4);  // Ctrl+D
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{410, 299}));
  for (int tick = 0; tick < 3; ++tick) {
    tickWithPointerAt({10, 10});
    EXPECT_EQ(desktop.pointer, (CursorPos{410, 299}));
  }
  // 9 fetches the cursor back to the nudged aim point.
  wait(5);
  pointer(20, 700);
  key('9');
  EXPECT_EQ(desktop.pointer, (CursorPos{410, 299}));
  EXPECT_EQ(shot().keySequence, u"217");
}

TEST_F(AimExecution, NineReturnsTheCursorToTheAimPointBeforeTheKey) {
  pointer(640, 480);
  start();
  key('9');  // nothing aimed yet
  EXPECT_EQ(desktop.pointer, (CursorPos{0, 0}));
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{0, 0}));

  keyAt('q', 120, 80);
  pointer(500, 500);
  key('9');  // the position of the previous key press
  EXPECT_EQ(desktop.pointer, (CursorPos{120, 80}));
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{120, 80}));

  // After a panel reset: where the cursor was when the reset came.
  pointer(640, 480);
  calibrate(u"92", u"408", u"92", u"708", u"19");
  pointer(5, 5);
  key('9');
  EXPECT_EQ(desktop.pointer, (CursorPos{640, 480}));
}

TEST_F(AimExecution, NudgesSaturateAtTheSixteenBitLimits) {
  start();
  struct Case {
    int x;
    int y;
    int code;
    ScreenPoint expected;
  };
  const Case cases[] = {
      {32767, 100, 'd', {32767, 100}},  {32767, 100, 4, {32767, 100}},
      {32760, 100, 4, {32767, 100}},    {-32768, 100, 'a', {-32768, 100}},
      {-32765, 100, 1, {-32768, 100}},  {100, -32768, 'w', {100, -32768}},
      {100, -32768, 23, {100, -32768}}, {100, 32767, 's', {100, 32767}},
      {100, 32760, 19, {100, 32767}},   {40000, -40000, 'q', {32767, -32768}},
      {40000, 5, 'a', {32766, 5}},      {5, -70000, 's', {5, -32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " at " << c.x << ", " << c.y);
    keyAt(c.code, c.x, c.y);
    EXPECT_EQ(shot().aimPoint, c.expected);
  }
}

// ---- Cancel ---------------------------------------------------------------------------------

struct CancelCase {
  std::string name;
  std::u16string confirmedSeconds;
  /// What the calibration window's dwell field holds at the 0 key; nothing: window closed.
  std::optional<std::u16string> field;
  int heldTicks;
  std::string firstTime;  ///< "Time:" after the first tick
};

/// Names the case in test listings.
void PrintTo(const CancelCase& c, std::ostream* os) {
  *os << c.name;
}

class AimExecutionCancel : public AimExecution, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(AimExecutionCancel, ZeroLetsTheDwellRunOutFromTheDwellField) {
  const CancelCase& c = GetParam();
  arm(c.confirmedSeconds);
  if (c.field)
    openCalibration().typeText("Text6", *c.field);
  else
    program.unload(WindowId::Calibration);
  keyAt('2', 300, 250);
  wait(10);
  keyAt('2', 400, 200);
  wait(10);

  keyAt('0', 250, 260);
  EXPECT_EQ(shot().keySequence, u"220");
  EXPECT_TRUE(panel().dwellTimer.enabled());
  int held = 0;
  for (int tick = 1; tick <= 2000; ++tick) {
    tickWithPointerAt({static_cast<i16>(30 + tick % 11), static_cast<i16>(30 + tick % 7)});
    if (tick == 1) {
      EXPECT_EQ(timeLabel(), c.firstTime);
    }
    if (shot().keySequence.empty()) break;
    ++held;
    // Until the reset the cursor is held where the 0 was pressed.
    if (desktop.pointer != (CursorPos{250, 260})) {
      ADD_FAILURE() << "cursor not held at tick " << tick;
      break;
    }
  }
  EXPECT_EQ(held, c.heldTicks);
  expectStartState();
  for (const std::string& text : timeTexts()) EXPECT_EQ(text.find('-'), std::string::npos) << text;
  if (!c.field) {
    // Reading the field loaded the calibration window again, without showing it.
    ASSERT_NE(program.get<CalibrationWindow>(), nullptr);
    EXPECT_FALSE(program.get<CalibrationWindow>()->visible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    DwellField, AimExecutionCancel,
    ::testing::Values(CancelCase{"same_digit", u"1", u"1", 0, "Time:0"},
                      // 500 counts against a limit of 100: reset at once, and "Time:" stays at 0.
                      CancelCase{"larger_digit", u"1", u"5", 0, "Time:0"},
                      // 100 counts against a limit of 300: 200 ticks to go.
                      CancelCase{"smaller_digit", u"3", u"1", 200, "Time:2"},
                      CancelCase{"zero", u"1", u"0", 100, "Time:1"},
                      // No number in the field: the confirmed dwell counts, not 0.
                      CancelCase{"letter", u"1", u"x", 0, "Time:0"},
                      CancelCase{"empty", u"2", u"", 0, "Time:0"},
                      CancelCase{"window_closed", u"2", std::nullopt, 0, "Time:0"}),
    [](const ::testing::TestParamInfo<CancelCase>& param) { return param.param.name; });

TEST_F(AimExecution, ZeroDuringTheDwellResetsOnTheNextTick) {
  arm();
  fullHit({220, 130}, {320, 130}, {200, 130});
  wait(10);
  for (int tick = 0; tick < 5; ++tick) tickWithPointerAt({0, 0});
  ASSERT_EQ(shot().keySequence, u"217");
  pointer(333, 222);
  key('0');
  EXPECT_EQ(shot().keySequence, u"217");  // a complete shot takes no digit, not even 0
  tickWithPointerAt({333, 222});
  expectStartState();
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{333, 222}));
}

TEST_F(AimExecution, ZeroDuringTheGlideEndsItWhereTheCursorIs) {
  arm();
  fullHit({220, 130}, {320, 130}, {500, 500});
  wait(10);
  ASSERT_EQ(desktop.pointer, (CursorPos{470, 470}));
  ASSERT_TRUE(panel().glideTimer.enabled());
  key('0');
  // The glide's last tick finds the cursor on the new aim point, the dwell finds its count at
  // the limit: both end in the start state with the cursor left where it was.
  wait(30);
  expectStartState();
  EXPECT_FALSE(panel().glideTimer.enabled());
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{470, 470}));
  EXPECT_EQ(desktop.pointer, (CursorPos{470, 470}));
}

TEST_F(AimExecution, ZeroBeforeAnyCalibrationOnlyReadsTheCursor) {
  start();
  wait(10);
  keyAt('0', 77, 88);
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{77, 88}));
  EXPECT_EQ(shot().keySequence, u"");
  EXPECT_FALSE(panel().dwellTimer.enabled());
  EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);  // the dwell field was not read
  wait(500);
  EXPECT_TRUE(desktop.cursorMoves.empty());
  EXPECT_EQ(shot().maxKeyCode, -1);
  EXPECT_EQ(u8(panel().recordLine.text()), "Record:");
  EXPECT_EQ(u8(panel().keyPrompt.text()), "按键:");
}

// ---- Exit slide -----------------------------------------------------------------------------

}  // namespace
}  // namespace testing
}  // namespace caromin
