// The key-sequence interpreter as the user meets it: digits typed on the main panel of a
// running program, each with the pointer on the ball it names.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "printers.h"
#include "program_fixture.h"

namespace caromin {

namespace testing {
namespace {

// The texts as the user reads them, written out here rather than taken from the code.
constexpr char16_t kStartPrompt[] = u"按键:1.目标球 2.临时球A 3.碰岸";
constexpr char16_t kBallAPrompt[] = u"按键:1.目标球 2.临时球B 3.碰岸 0.撤消";
constexpr char16_t kTargetPrompt[] = u"按键:1.目标球 0.撤消";
constexpr char16_t kCuePrompt[] = u"按键:1.白球 0.撤消";
constexpr char16_t kAfterBankPrompt[] = u"按键:1.目标球 2.临时球A 0.撤消";
constexpr char16_t kPocketPrompt[] = u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.⊙ 0.撤消";
constexpr char16_t kBankPocketPrompt[] = u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.岸 0.撤消";
constexpr char16_t kPlainPocketPrompt[] = u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 0.撤消";
constexpr char16_t kCushionPrompt[] = u"按键:1.碰岸↑ 2.碰岸↓ 3.碰岸← 4.碰岸→ 0.撤消";
constexpr char16_t kDonePrompt[] = u"按键:已将鼠标送往运算位置,按鼠标左键击球.";

enum class Ball { Target, TempA, TempB, Cue };
constexpr Ball kBalls[] = {Ball::Target, Ball::TempA, Ball::TempB, Ball::Cue};

const char* name(Ball b) {
  switch (b) {
    case Ball::Target:
      return "target";
    case Ball::TempA:
      return "temporary A";
    case Ball::TempB:
      return "temporary B";
    case Ball::Cue:
      return "white";
  }
  return "?";
}

std::string u8(const std::u16string& text) {
  return utf16ToUtf8(text);
}
std::u16string u16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

/// The pointer position at which the test types the i-th key of a sequence (0-based): every
/// key somewhere else.
ScreenPoint keyPoint(std::size_t i) {
  const int n = static_cast<int>(i);
  return {static_cast<i16>(150 + 47 * n), static_cast<i16>(520 - 31 * n)};
}

/// A program whose calibration has been confirmed, so the panel takes shots.
class KeyInterpreter : public ProgramTest {
 protected:
  void arm() {
    start();
    calibrate(u"92", u"408", u"92", u"708", u"19");
  }

  /// Types the digits of `keys`, each at its own keyPoint; the pointer then moves away and the
  /// coordinate line samples the new place before the next key, which must not matter.
  void type(const std::string& keys) {
    for (char c : keys) {
      const ScreenPoint at = keyPoint(typed_++);
      keyAt(c, at.x, at.y);
      pointer(900, 40);
      wait(60);
    }
  }

  ScreenPoint ball(Ball b) {
    switch (b) {
      case Ball::Target:
        return shot().targetBall;
      case Ball::TempA:
        return shot().ballA;
      case Ball::TempB:
        return shot().ballB;
      case Ball::Cue:
        return shot().cueBall;
    }
    return {};
  }

  std::string stepLine() { return u8(panel().stepLine.text()); }
  std::string prompt() { return u8(panel().keyPrompt.text()); }
  std::string record() { return u8(panel().recordLine.text()); }

  std::size_t typed_ = 0;
};

// ---- Complete sequences -------------------------------------------------------------------

/// Every complete shot: 1p, 17kp, 21e, 221e, 23k1e, 31k1e, 31k21e (k a cushion 1-4, p a pocket
/// 1-6, e a pocket or 7 for a full hit).
std::vector<std::string> completeSequences() {
  std::vector<std::string> all;
  const std::string cushions = "1234";
  const std::string pockets = "123456";
  const std::string ends = "1234567";
  for (char p : pockets) all.push_back(std::string("1") + p);
  for (char k : cushions)
    for (char p : pockets) all.push_back(std::string("17") + k + p);
  for (char e : ends) all.push_back(std::string("21") + e);
  for (char e : ends) all.push_back(std::string("221") + e);
  for (const char* start : {"23", "31"}) {
    for (char k : cushions)
      for (char e : ends) all.push_back(std::string(start) + k + "1" + e);
  }
  for (char k : cushions)
    for (char e : ends) all.push_back(std::string("31") + k + "21" + e);
  return all;
}

/// What a complete sequence must leave: the step line of its path and which key recorded
/// which ball.
struct Outcome {
  std::u16string stepLine;
  std::vector<std::pair<Ball, std::size_t>> recorded;
};

std::u16string cushionName(char k) {
  const char16_t* names[] = {u"上岸->", u"下岸->", u"左岸->", u"右岸->"};
  return names[k - '1'];
}

std::u16string endName(char e) {
  const char16_t* names[] = {u"左上袋", u"中上袋", u"右上袋",  u"左下袋",
                             u"中下袋", u"右下袋", u"[仅中球]"};
  return names[e - '1'];
}

Outcome outcomeOf(const std::string& keys) {
  Outcome o;
  if (keys[0] == '1') {
    o.stepLine = u"步骤:目标球->";
    o.recorded = {{Ball::Target, 0}};
    if (keys[1] == '7') o.stepLine += cushionName(keys[2]);
  } else if (keys[0] == '2') {
    o.stepLine = u"步骤:临时球A->";
    o.recorded = {{Ball::TempA, 0}};
    if (keys[1] == '1') {
      o.stepLine += u"目标球->";
      o.recorded.push_back({Ball::Target, 1});
    } else if (keys[1] == '2') {
      o.stepLine += u"临时球B->目标球->";
      o.recorded.push_back({Ball::TempB, 1});
      o.recorded.push_back({Ball::Target, 2});
    } else {
      o.stepLine += cushionName(keys[2]) + u"目标球->";
      o.recorded.push_back({Ball::Target, 3});
    }
  } else {
    o.stepLine = u"步骤:白球->" + cushionName(keys[2]);
    o.recorded = {{Ball::Cue, 1}};
    if (keys[3] == '1') {
      o.stepLine += u"目标球->";
      o.recorded.push_back({Ball::Target, 3});
    } else {
      o.stepLine += u"临时球A->目标球->";
      o.recorded.push_back({Ball::TempA, 3});
      o.recorded.push_back({Ball::Target, 4});
    }
  }
  o.stepLine += endName(keys.back());
  return o;
}

class KeyInterpreterShots : public KeyInterpreter,
                            public ::testing::WithParamInterface<std::string> {};

TEST_P(KeyInterpreterShots, ShowsThePathAndRecordsEachBallAtItsKey) {
  arm();
  const std::string& keys = GetParam();
  type(keys);

  const Outcome expected = outcomeOf(keys);
  EXPECT_EQ(stepLine(), u8(expected.stepLine));
  EXPECT_EQ(record(), "Record:" + keys);
  EXPECT_EQ(prompt(), u8(kDonePrompt));
  EXPECT_EQ(shot().maxKeyCode, 1);
  EXPECT_EQ(shot().keySequence, u16(keys));
  for (Ball b : kBalls) {
    SCOPED_TRACE(name(b));
    std::optional<ScreenPoint> at;
    for (const auto& [recorded, index] : expected.recorded)
      if (recorded == b) at = keyPoint(index);
    EXPECT_EQ(ball(b), at.value_or(ScreenPoint{}));
  }
}

INSTANTIATE_TEST_SUITE_P(AllShots, KeyInterpreterShots, ::testing::ValuesIn(completeSequences()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return "keys_" + param.param;
                         });

// ---- Unfinished states --------------------------------------------------------------------

struct StateRow {
  std::string keys;
  std::u16string stepLine;
  std::u16string prompt;
  i16 maxKeyCode;
  std::optional<Ball> recordedByLastKey;
};

/// Names the case in test listings.
void PrintTo(const StateRow& c, std::ostream* os) {
  *os << c.keys;
}

class KeyInterpreterStates : public KeyInterpreter,
                             public ::testing::WithParamInterface<StateRow> {};

TEST_P(KeyInterpreterStates, ShowsItsStepLinePromptAndAcceptedDigits) {
  const StateRow& row = GetParam();
  arm();
  type(row.keys.substr(0, row.keys.size() - 1));
  ShotState before = shot();
  type(row.keys.substr(row.keys.size() - 1));

  EXPECT_EQ(stepLine(), u8(row.stepLine));
  EXPECT_EQ(prompt(), u8(row.prompt));
  EXPECT_EQ(record(), "Record:" + row.keys);
  EXPECT_EQ(shot().maxKeyCode, row.maxKeyCode);
  // The last key records its ball, if it names one, and leaves the others as they were.
  const ScreenPoint lastKey = keyPoint(row.keys.size() - 1);
  for (Ball b : kBalls) {
    SCOPED_TRACE(name(b));
    if (row.recordedByLastKey == b) {
      EXPECT_EQ(ball(b), lastKey);
      continue;
    }
    switch (b) {
      case Ball::Target:
        EXPECT_EQ(ball(b), before.targetBall);
        break;
      case Ball::TempA:
        EXPECT_EQ(ball(b), before.ballA);
        break;
      case Ball::TempB:
        EXPECT_EQ(ball(b), before.ballB);
        break;
      case Ball::Cue:
        EXPECT_EQ(ball(b), before.cueBall);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, KeyInterpreterStates,
    ::testing::Values(
        StateRow{"1", u"步骤:目标球->", kBankPocketPrompt, 55, Ball::Target},
        StateRow{"17", u"步骤:目标球->", kCushionPrompt, 52, std::nullopt},
        StateRow{"172", u"步骤:目标球->下岸->", kPlainPocketPrompt, 54, std::nullopt},
        StateRow{"2", u"步骤:临时球A->", kBallAPrompt, 51, Ball::TempA},
        StateRow{"21", u"步骤:临时球A->目标球->", kPocketPrompt, 55, Ball::Target},
        StateRow{"22", u"步骤:临时球A->临时球B->", kTargetPrompt, 49, Ball::TempB},
        StateRow{"221", u"步骤:临时球A->临时球B->目标球->", kPocketPrompt, 55, Ball::Target},
        StateRow{"23", u"步骤:临时球A->", kCushionPrompt, 52, std::nullopt},
        StateRow{"234", u"步骤:临时球A->右岸->", kTargetPrompt, 49, std::nullopt},
        StateRow{"2341", u"步骤:临时球A->右岸->目标球->", kPocketPrompt, 55, Ball::Target},
        StateRow{"3", u"步骤:", kCuePrompt, 49, std::nullopt},
        StateRow{"31", u"步骤:白球->", kCushionPrompt, 52, Ball::Cue},
        StateRow{"313", u"步骤:白球->左岸->", kAfterBankPrompt, 50, std::nullopt},
        StateRow{"3131", u"步骤:白球->左岸->目标球->", kPocketPrompt, 55, Ball::Target},
        StateRow{"3132", u"步骤:白球->左岸->临时球A->", kTargetPrompt, 49, Ball::TempA},
        StateRow{"31321", u"步骤:白球->左岸->临时球A->目标球->", kPocketPrompt, 55, Ball::Target}),
    [](const ::testing::TestParamInfo<StateRow>& param) { return "keys_" + param.param.keys; });

// ---- Keys that are no part of a shot -------------------------------------------------------

TEST_F(KeyInterpreter, BeforeAnyCalibrationDigitsDoNothing) {
  start();
  wait(10);
  for (int code = '0'; code <= '9'; ++code) {
    SCOPED_TRACE(code);
    keyAt(code, 300, 300);
    wait(60);
    EXPECT_EQ(shot().keySequence, u"");
    EXPECT_EQ(shot().maxKeyCode, -1);
    EXPECT_EQ(record(), "Record:");
    EXPECT_EQ(stepLine(), "步骤:");
    EXPECT_EQ(prompt(), "按键:");
    EXPECT_EQ(shot().targetBall, (ScreenPoint{}));
  }
}

TEST_F(KeyInterpreter, StartStateRefusesFourToNineAndReturnsToItselfAfterZero) {
  arm();
  for (int code = '4'; code <= '9'; ++code) {
    SCOPED_TRACE(code);
    keyAt(code, 300, 300);
    EXPECT_EQ(shot().keySequence, u"");
    wait(60);
    EXPECT_EQ(shot().maxKeyCode, 51);
    EXPECT_EQ(record(), "Record:");
    EXPECT_EQ(stepLine(), "步骤:");
    EXPECT_EQ(prompt(), u8(kStartPrompt));
  }
  // 0 is taken into the sequence and cancels it at once: back in the start state.
  key('0');
  EXPECT_EQ(shot().keySequence, u"0");
  wait(60);
  EXPECT_EQ(shot().keySequence, u"");
  EXPECT_EQ(shot().maxKeyCode, 51);
  EXPECT_EQ(record(), "Record:");
  EXPECT_EQ(stepLine(), "步骤:");
  EXPECT_EQ(prompt(), u8(kStartPrompt));
}

/// A state of a shot, unfinished or complete, to try foreign keys in.
class KeyInterpreterForeignKeys : public KeyInterpreter,
                                  public ::testing::WithParamInterface<std::string> {};

TEST_P(KeyInterpreterForeignKeys, NeverExtendTheSequence) {
  const std::string& keys = GetParam();
  arm();
  type(keys);
  const std::string step = stepLine();
  const std::string keyPrompt = prompt();
  const i16 maxKeyCode = shot().maxKeyCode;

  // 8 and 9 are never digits of a shot; Ctrl+W/S/A/D and Esc are control characters.
  std::vector<int> codes = {'8', '9', 23, 19, 1, 4, 27};
  // Once the shot is complete, no digit but the cancelling 0 is taken either.
  if (maxKeyCode == 1)
    for (int code = '1'; code <= '7'; ++code) codes.push_back(code);
  for (int code : codes) {
    SCOPED_TRACE(code);
    key(code);
    EXPECT_EQ(shot().keySequence, u16(keys));
  }
  wait(10);
  EXPECT_EQ(shot().keySequence, u16(keys));
  EXPECT_EQ(record(), "Record:" + keys);
  EXPECT_EQ(stepLine(), step);
  EXPECT_EQ(prompt(), keyPrompt);
  EXPECT_EQ(shot().maxKeyCode, maxKeyCode);
}

INSTANTIATE_TEST_SUITE_P(EveryState, KeyInterpreterForeignKeys,
                         ::testing::Values("1", "17", "171", "2", "21", "22", "221", "23", "232",
                                           "2321", "3", "31", "314", "3141", "3142", "31421", "13",
                                           "1726", "217", "314217"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return "keys_" + param.param;
                         });

// ---- Timing of the interpretation -----------------------------------------------------------

TEST_F(KeyInterpreter, BallKeepsThePositionOfItsOwnKey) {
  arm();
  keyAt('2', 300, 250);
  // The pointer moves on before the interpreter runs and while the coordinate line samples it.
  pointer(310, 260);
  wait(10);
  pointer(600, 60);
  wait(200);
  EXPECT_EQ(shot().ballA, (ScreenPoint{300, 250}));
  keyAt('2', 400, 200);
  wait(200);
  keyAt('1', 500, 300);
  pointer(700, 50);
  wait(200);
  EXPECT_EQ(shot().ballA, (ScreenPoint{300, 250}));
  EXPECT_EQ(shot().ballB, (ScreenPoint{400, 200}));
  EXPECT_EQ(shot().targetBall, (ScreenPoint{500, 300}));
}

struct FastCase {
  std::string keys;
  std::u16string stepLine;
  std::u16string prompt;
  i16 maxKeyCode;
};

/// Names the case in test listings.
void PrintTo(const FastCase& c, std::ostream* os) {
  *os << c.keys;
}

class KeyInterpreterFastKeys : public KeyInterpreter,
                               public ::testing::WithParamInterface<FastCase> {};

// Keys typed faster than the interpreter ticks: each is judged in the state its predecessor
// led to and records its ball where the pointer was at its own press.
TEST_P(KeyInterpreterFastKeys, AreInterpretedInOrderWithTheirOwnPositions) {
  const FastCase& c = GetParam();
  arm();
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    const ScreenPoint at = keyPoint(i);
    keyAt(c.keys[i], at.x, at.y);
  }
  pointer(900, 40);
  wait(10);
  EXPECT_EQ(shot().keySequence, u16(c.keys));
  EXPECT_EQ(record(), "Record:" + c.keys);
  EXPECT_EQ(stepLine(), u8(c.stepLine));
  EXPECT_EQ(prompt(), u8(c.prompt));
  EXPECT_EQ(shot().maxKeyCode, c.maxKeyCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyInterpreterFastKeys,
    ::testing::Values(
        // 7 is not accepted in the start state; after the 1 it is.
        FastCase{"17", u"步骤:目标球->", kCushionPrompt, 52},
        FastCase{"21", u"步骤:临时球A->目标球->", kPocketPrompt, 55},
        FastCase{"1726", u"步骤:目标球->下岸->右下袋", kDonePrompt, 1},
        FastCase{"314217", u"步骤:白球->右岸->临时球A->目标球->[仅中球]", kDonePrompt, 1}),
    [](const ::testing::TestParamInfo<FastCase>& param) { return "keys_" + param.param.keys; });

TEST_F(KeyInterpreter, FastKeysRecordEachBallAtItsOwnPress) {
  arm();
  keyAt('3', 100, 100);
  keyAt('1', 200, 350);  // white ball
  keyAt('4', 690, 300);
  keyAt('2', 420, 240);  // temporary ball A
  keyAt('1', 500, 300);  // target ball
  pointer(900, 40);
  wait(10);
  EXPECT_EQ(shot().cueBall, (ScreenPoint{200, 350}));
  EXPECT_EQ(shot().ballA, (ScreenPoint{420, 240}));
  EXPECT_EQ(shot().targetBall, (ScreenPoint{500, 300}));
  EXPECT_EQ(shot().ballB, (ScreenPoint{}));
}

// ---- The click on "Time:" -------------------------------------------------------------------

/// A click on "Time:" in some state of a shot: a fresh sequence and the start texts, while the
/// Record line, the highest key accepted, the recorded balls and the countdown stay as they
/// were, so the next key is judged as before the click.
struct TimeClickCase {
  const char* name;
  bool calibrated;
  std::string typed;  // the digits accepted before the click
  i16 maxKeyCode;     // the limit, kept through the click
  char refused;       // a digit the kept limit refuses; 0: none to try
  bool acceptsOne;    // whether 1 is still accepted, beginning a new shot at the target ball
};

void PrintTo(const TimeClickCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyInterpreterTimeClick : public KeyInterpreter,
                                public ::testing::WithParamInterface<TimeClickCase> {};

TEST_P(KeyInterpreterTimeClick, StartsAFreshSequenceButKeepsWhatWasAccepted) {
  const TimeClickCase& c = GetParam();
  if (c.calibrated)
    arm();
  else
    start();
  type(c.typed);
  const ShotState before = shot();
  const std::u16string countdown = panel().countdown.text();

  panel().fire(WindowEvent::Click, "Label7");
  EXPECT_EQ(shot().keySequence, u"");
  EXPECT_EQ(stepLine(), "步骤:");
  EXPECT_EQ(prompt(), u8(kStartPrompt));
  EXPECT_EQ(shot().maxKeyCode, c.maxKeyCode);
  EXPECT_EQ(record(), "Record:" + c.typed);
  EXPECT_EQ(panel().countdown.text(), countdown);
  EXPECT_EQ(shot().targetBall, before.targetBall);
  EXPECT_EQ(shot().ballA, before.ballA);
  EXPECT_EQ(shot().ballB, before.ballB);
  EXPECT_EQ(shot().cueBall, before.cueBall);

  if (c.refused != 0) {
    key(c.refused);
    wait(10);
    EXPECT_EQ(shot().keySequence, u"");
    EXPECT_EQ(record(), "Record:" + c.typed);
  }
  keyAt('1', 480, 260);
  wait(10);
  if (!c.acceptsOne) {
    EXPECT_EQ(shot().keySequence, u"");
    EXPECT_EQ(record(), "Record:" + c.typed);
    return;
  }
  EXPECT_EQ(shot().keySequence, u"1");
  EXPECT_EQ(record(), "Record:1");
  EXPECT_EQ(stepLine(), "步骤:目标球->");
  EXPECT_EQ(prompt(), u8(kBankPocketPrompt));
  EXPECT_EQ(shot().maxKeyCode, 55);
  EXPECT_EQ(shot().targetBall, (ScreenPoint{480, 260}));
  EXPECT_EQ(shot().ballA, before.ballA);
  EXPECT_EQ(shot().ballB, before.ballB);
}

const TimeClickCase kTimeClickCases[] = {
    {"locked_before_calibration", false, "", -1, 0, false},
    {"after_the_target_ball", true, "1", 55, 0, true},
    {"after_two_temporary_balls", true, "22", 49, '2', true},
    {"after_a_complete_shot", true, "13", 1, 0, false},
};
INSTANTIATE_TEST_SUITE_P(States, KeyInterpreterTimeClick, ::testing::ValuesIn(kTimeClickCases),
                         [](const ::testing::TestParamInfo<TimeClickCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace testing
}  // namespace caromin
