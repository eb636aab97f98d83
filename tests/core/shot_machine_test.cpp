// The shot handling on its own: sequences of keys, ticks and pointer positions in, the panel's
// lines, its running timers and the pointer's moves out. No window, desktop or clock is
// involved; the ticks are the events themselves.
#include "shot/shot_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "printers.h"

namespace caromin {
namespace {

/// The main panel as the machine sees it. The pointer stays inside a 1024 x 768 screen, as a
/// desktop holds it there.
class RecordingPanel final : public ShotPanel {
 public:
  CursorPos at{};
  std::vector<ScreenPoint> moves;
  std::map<ShotLine, std::u16string> lines = {{ShotLine::Step, u"步骤:"},
                                              {ShotLine::Prompt, u"按键:1.目标球 2.临时球A 3.碰岸"},
                                              {ShotLine::Record, u"Record:"},
                                              {ShotLine::Countdown, u"Time:"}};
  std::set<ShotTimer> running;
  int dwellPeriod = 10;

  CursorPos pointer() override { return at; }
  void movePointer(ScreenPoint to) override {
    moves.push_back(to);
    at = {std::clamp<int>(to.x, 0, 1023), std::clamp<int>(to.y, 0, 767)};
  }
  const std::u16string& shown(ShotLine line) const override { return lines.at(line); }
  void show(ShotLine line, std::u16string text) override { lines[line] = std::move(text); }
  void run(ShotTimer timer, bool on) override {
    if (on)
      running.insert(timer);
    else
      running.erase(timer);
  }
  void setDwellPeriod(int ms) override { dwellPeriod = ms; }
  /// Standard aiming never reads the screen: every read is kept to be checked.
  std::optional<ScreenImage> readScreen(PixelRect area) override {
    reads.push_back(area);
    return std::nullopt;
  }
  PixelRect screenArea() override { return {0, 0, 1024, 768}; }
  /// The shot's path is drawn only when the user asks for it (tests/core/shot_path_test.cpp).
  void showPath(const ShotPath&) override { ++pathsDrawn; }
  void hidePath() override {}
  std::vector<PixelRect> reads;
  int pathsDrawn = 0;
};

/// One input to the machine. A key or a pointer position moves the pointer first.
struct Event {
  enum Kind { Key, Interpret, Glide, Dwell, TimeClick, Pointer } kind;
  int code = 0;
  CursorPos at{};
  int times = 1;
};

Event key(int code, int x, int y) {
  return {Event::Key, code, {x, y}};
}
Event key(int code) {
  return {Event::Key, code, {-1, -1}};  // the pointer where it is
}
Event pointerAt(int x, int y) {
  return {Event::Pointer, 0, {x, y}};
}
Event tick(Event::Kind kind, int times = 1) {
  return {kind, 0, {}, times};
}

/// Keys 1 3 (target ball at 500,300, top-right pocket) on the table that the direct-shot
/// scenario calibrates, interpreted.
std::vector<Event> directShot() {
  return {key('1', 500, 300), tick(Event::Interpret), key('3', 600, 220), tick(Event::Interpret)};
}

template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<Event> events;
  std::u16string keys;
  std::u16string step;
  std::u16string prompt;
  std::u16string record;
  std::set<ShotTimer> running;
  std::optional<ScreenPoint> aim = std::nullopt;                ///< the aim point, where it matters
  std::vector<ScreenPoint> moves = std::vector<ScreenPoint>();  ///< every pointer move, in order
  std::optional<std::u16string> countdown = std::nullopt;  ///< the "Time:" line, where it matters
  std::u16string dwellField = u"";
  bool calibrated = true;
  int dwellPeriod = 10;  ///< 1 once a cancel lets the dwell run out at once
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const std::u16string kStart = u"按键:1.目标球 2.临时球A 3.碰岸";
const std::u16string kBankPocket = u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.岸 0.撤消";
const std::u16string kDone = u"按键:已将鼠标送往运算位置,按鼠标左键击球.";
const std::u16string kDirectStep = u"步骤:目标球->右上袋";

/// The glide from 600,220 to the aim point 480,314: 30 px per axis, the last stretch snapped.
const std::vector<ScreenPoint> kGlide = {{570, 250}, {540, 280}, {480, 314}};

const std::vector<Case>& cases() {
  using enum ShotTimer;
  static const std::vector<Case> table = {
      {"AnAcceptedDigitWaitsForTheInterpreter",
       {key('1', 500, 300)},
       u"1",
       u"步骤:",
       kStart,
       u"Record:",
       {Interpreter}},
      {"TargetAndPocketAimAndGlide",
       directShot(),
       u"13",
       kDirectStep,
       kDone,
       u"Record:13",
       {Glide},
       ScreenPoint{480, 314}},
      {"ASecondKeyBeforeTheInterpreterRunsIsJudgedAfterTheFirst",
       {key('1', 500, 300), key('3', 600, 220), tick(Event::Interpret)},
       u"13",
       kDirectStep,
       kDone,
       u"Record:13",
       {Glide},
       ScreenPoint{480, 314}},
      {"TheGlideReachesTheAimPointAndTheDwellHoldsIt",
       directShot() + std::vector{tick(Event::Glide, 3), tick(Event::Dwell)},
       u"13",
       kDirectStep,
       kDone,
       u"Record:13",
       {Dwell},
       ScreenPoint{480, 314},
       {kGlide[0], kGlide[1], kGlide[2], {480, 314}},
       u"Time:1"},
      // The dwell puts the pointer back on the aim point every tick, whatever the user does.
      {"TheDwellRunsOutAndResetsThePanel",
       directShot() + std::vector{tick(Event::Glide, 3), tick(Event::Dwell, 50),
                                  pointerAt(700, 500), tick(Event::Dwell, 50)},
       u"",
       u"步骤:",
       kStart,
       u"Record:",
       {},
       ScreenPoint{480, 314},
       kGlide + std::vector<ScreenPoint>(100, {480, 314}),
       u"Time:0"},
      {"ADigitBeyondThoseAcceptedIsIgnored",
       {key('4', 10, 20), tick(Event::Interpret)},
       u"",
       u"步骤:",
       kStart,
       u"Record:",
       {},
       ScreenPoint{10, 20}},
      {"BeforeACalibrationNoDigitIsAccepted",
       {key('1', 10, 20)},
       u"",
       u"步骤:",
       kStart,
       u"Record:",
       {},
       ScreenPoint{10, 20},
       {},
       std::nullopt,
       u"",
       false},
      {"ZeroCancelsThroughADwellAsLongAsTheDwellField",
       {key('1', 500, 300), tick(Event::Interpret), key('0', 10, 10)},
       u"10",
       u"步骤:目标球->",
       kBankPocket,
       u"Record:1",
       {Interpreter, Dwell},
       ScreenPoint{10, 10},
       {},
       std::nullopt,
       u"2.5",
       true,
       1},
      {"ZeroWithALongDwellFieldResetsOnTheFirstTick",
       {key('1', 500, 300), tick(Event::Interpret), key('0', 10, 10), tick(Event::Interpret),
        tick(Event::Dwell)},
       u"",
       u"步骤:",
       kStart,
       u"Record:",
       {},
       ScreenPoint{10, 10},
       {{10, 10}},
       u"Time:0",
       u"2.5",
       true,
       1},  // the period that the cancel set stays
      {"NineReturnsThePointerToTheAimPoint",
       directShot() + std::vector{tick(Event::Glide, 3), key('9', 30, 40)},
       u"13",
       kDirectStep,
       kDone,
       u"Record:13",
       {Dwell},
       ScreenPoint{480, 314},
       {kGlide[0], kGlide[1], kGlide[2], {480, 314}}},
      {"NudgesMoveTheAimPointFromThePointer",
       {key('w', 300, 300), key('D'), key(4), key(19)},
       u"",
       u"步骤:",
       kStart,
       u"Record:",
       {},
       ScreenPoint{311, 309},
       {{300, 299}, {301, 299}, {311, 299}, {311, 309}}},
      {"EscStartsTheExitSlide", {key(27, 5, 5)}, u"", u"步骤:", kStart, u"Record:", {Exit}},
      {"TheTimeClickStartsAFreshSequence",
       {key('1', 500, 300), tick(Event::Interpret), tick(Event::TimeClick)},
       u"",
       u"步骤:",
       kStart,
       u"Record:1",
       {}},
  };
  return table;
}

class ShotMachineTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShotMachineTest, ShowsRunsAndMovesThePointer) {
  const Case& c = GetParam();
  ProgramState state;
  state.calibration = {25, 110, 690, 160, 440, 400, 143, 457, 1};
  state.shot.maxKeyCode = c.calibrated ? 51 : -1;
  RecordingPanel panel;
  ShotMachine machine(state, panel, [&c] { return c.dwellField; });
  machine.donePrompt = textIn(Language::Chinese, Text::PromptDone);
  machine.pocketPrompt = textIn(Language::Chinese, Text::PromptPocket);
  machine.cushionPrompt = textIn(Language::Chinese, Text::PromptCushion);

  for (const Event& e : c.events) {
    if ((e.kind == Event::Key || e.kind == Event::Pointer) && e.at.x >= 0) panel.at = e.at;
    for (int i = 0; i < e.times; ++i) {
      switch (e.kind) {
        case Event::Key:
          machine.keyPress(static_cast<i16>(e.code));
          break;
        case Event::Interpret:
          machine.interpret();
          break;
        case Event::Glide:
          machine.glideTick();
          break;
        case Event::Dwell:
          machine.dwellTick();
          break;
        case Event::TimeClick:
          machine.clearSequence();
          break;
        case Event::Pointer:
          break;
      }
    }
  }

  EXPECT_EQ(utf16ToUtf8(state.shot.keySequence), utf16ToUtf8(c.keys));
  EXPECT_EQ(utf16ToUtf8(panel.lines[ShotLine::Step]), utf16ToUtf8(c.step));
  EXPECT_EQ(utf16ToUtf8(panel.lines[ShotLine::Prompt]), utf16ToUtf8(c.prompt));
  EXPECT_EQ(utf16ToUtf8(panel.lines[ShotLine::Record]), utf16ToUtf8(c.record));
  EXPECT_EQ(panel.running, c.running);
  if (c.aim) {
    EXPECT_EQ(state.shot.aimPoint, *c.aim);
  }
  EXPECT_EQ(panel.dwellPeriod, c.dwellPeriod);
  EXPECT_EQ(panel.moves, c.moves);
  EXPECT_TRUE(panel.reads.empty()) << "standard aiming read the screen";
  EXPECT_EQ(panel.pathsDrawn, 0) << "a path drawn that nobody asked for";
  if (c.countdown) {
    EXPECT_EQ(utf16ToUtf8(panel.lines[ShotLine::Countdown]), utf16ToUtf8(*c.countdown));
  }
}

INSTANTIATE_TEST_SUITE_P(EventSequences, ShotMachineTest, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace caromin
