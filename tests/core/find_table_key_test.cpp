// Finding the table from the calibration window: the key F (typed into an empty field, as the
// pointing keys are) and the button "自动识别" read the screen, fill the six fields with the
// pixels careful pointing gives and keep the exact values for precise aiming; each refusal is
// told on the status line and leaves the fields as they were. The finder itself is tested on
// its own pictures in table_finder_test.cpp; here, what the window does with its answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "data_file_bytes.h"
#include "platform/fake/drawn_table.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "program_fixture.h"
#include "settings/exact_table_file.h"
#include "settings/save_record_dialog.h"

namespace caromin::testing {
namespace {

using namespace pool_colours;

constexpr double kPi = 3.14159265358979323846;

Rgb darker(Rgb c) {
  return packRgb(redOf(c) * 55 / 100, greenOf(c) * 55 / 100, blueOf(c) * 55 / 100);
}

/// A table of cloth [left, right] x [top, bottom] with balls of `ball` pixels: the cue ball in
/// the open and others against the cushions, drawn on a 1024 x 768 screen.
DrawnTable drawnTable(double left, double top, double right, double bottom, bool antiAliased,
                      double ball, bool withBalls = true) {
  DrawnTable t;
  t.area = {0, 0, 1024, 768};
  t.left = left;
  t.top = top;
  t.right = right;
  t.bottom = bottom;
  t.antiAliased = antiAliased;
  t.cloth = greenCloth;
  t.cushion = darker(greenCloth);
  t.cushionWidth = 0.8 * ball;
  t.railWidth = 2 * ball;
  t.pocketDiameter = 1.9 * ball;
  if (withBalls) {
    t.balls = {poolBall(0, left + 0.3 * (right - left), top + 0.6 * (bottom - top), ball),
               poolBall(9, left + ball / 2, top + 0.35 * (bottom - top), ball),
               poolBall(3, right - ball / 2 - 0.7, top + 0.7 * (bottom - top), ball),
               poolBall(5, left + 0.62 * (right - left), top + ball / 2, ball)};
  }
  return t;
}

std::u16string tenths(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

class FindTableTest : public ProgramTest {
 protected:
  void SetUp() override { start(); }

  void show(const DrawnTable& t) { desktop.screenPixels = drawTable(t); }
  std::u16string status() { return panel().statusLine.text(); }
  std::u16string say(Text id) { return std::u16string(textIn(Language::Chinese, id)); }

  /// Types F into the field that has the focus (the window opens with it in the top field),
  /// the pointer on (x, y), and lets the poll see it.
  void pressF(CalibrationWindow& form, int x, int y, const std::string& field = "Text1",
              std::u16string letter = u"F") {
    pointer(x, y);
    form.setFocus(field);
    form.typeText(field, std::move(letter));
    wait(10);
  }

  static std::vector<std::u16string> fieldsOf(const CalibrationWindow& form) {
    return {form.topField.text(), form.bottomField.text(), form.leftField.text(),
            form.rightField.text(), form.diameterField.text()};
  }
};

struct FillCase {
  const char* name;
  bool antiAliased;
  double left, top, right, bottom, ball;
  const char* field;  ///< where F is typed; empty: the button is clicked
  const char16_t* letter;
};

class FindTableFills : public FindTableTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FindTableFills, TheSixFieldsAsCarefulPointingGivesThem) {
  const FillCase& c = GetParam();
  const DrawnTable t = drawnTable(c.left, c.top, c.right, c.bottom, c.antiAliased, c.ball);
  show(t);
  CalibrationWindow& form = openCalibration();
  if (std::string(c.field).empty()) {
    pointer(500, 300);  // on the button, in the window: the button looks beyond it
    form.fire(WindowEvent::Click, "Command6");
  } else {
    // On the cloth, clear of the calibration window in the middle of the screen.
    pressF(form, static_cast<int>(c.left + 0.15 * (c.right - c.left)),
           static_cast<int>(c.top + 0.3 * (c.bottom - c.top)), c.field, c.letter);
  }
  const PointedEdges pointed = pointedEdges(t);
  const std::vector<std::u16string> expected = {
      decimalText(pointed.top), decimalText(pointed.bottom), decimalText(pointed.left),
      decimalText(pointed.right), decimalText(std::lround(c.ball) - 1)};
  EXPECT_EQ(fieldsOf(form), expected);
  EXPECT_EQ(form.focusedControl(), "Command2");
  const std::optional<ExactTable> exact = form.exactValuesOfFields();
  ASSERT_TRUE(exact);
  ASSERT_TRUE(exact->diameter);
  EXPECT_NEAR(*exact->diameter, c.ball, 0.15);
  if (c.antiAliased) {
    // Each edge is the first cushion pixel: its centre half a pixel beyond the cloth.
    EXPECT_NEAR(exact->topEdge, c.top - 0.5, 0.05);
    EXPECT_NEAR(exact->bottomEdge, c.bottom + 0.5, 0.05);
    EXPECT_NEAR(exact->leftEdge, c.left - 0.5, 0.05);
    EXPECT_NEAR(exact->rightEdge, c.right + 0.5, 0.05);
  }
  EXPECT_EQ(status(), say(Text::TableFound) + tenths(*exact->diameter));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FindTableFills,
    ::testing::Values(
        FillCase{"antiAliasedKeyInTopField", true, 160.3, 110.7, 939.6, 509.2, 18, "Text1", u"F"},
        FillCase{"antiAliasedSmallLetterInDiameterField", true, 200.62, 150.38, 1000.17, 552.83,
                 19.2, "Text5", u"f"},
        FillCase{"crispKeyInLeftField", false, 160.3, 110.7, 939.6, 509.2, 18, "Text3", u"F"},
        FillCase{"crispButton", false, 41, 60, 1001, 560, 21, "", u""},
        FillCase{"antiAliasedButton", true, 120.4, 180.85, 900.3, 590.1, 16.4, "", u""}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

TEST_F(FindTableTest, FInAFieldThatHoldsTextIsTheUsersText) {
  show(drawnTable(160.3, 110.7, 939.6, 509.2, true, 18));
  CalibrationWindow& form = openCalibration();
  pointer(250, 200);
  form.typeText("Text1", u"12F");
  wait(10);
  EXPECT_EQ(form.topField.text(), u"12F");
  EXPECT_EQ(form.bottomField.text(), u"");
  EXPECT_FALSE(form.exactValuesOfFields());
}

struct RefusalCase {
  const char* name;
  Text message;
  bool button;
};

class FindTableRefuses : public FindTableTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FindTableRefuses, SaysWhyAndLeavesTheFields) {
  const RefusalCase& c = GetParam();
  const std::string name = c.name;
  DrawnTable t = drawnTable(160.3, 110.7, 939.6, 509.2, true, 18);
  int x = 250, y = 200;
  if (name.starts_with("cut")) {
    t.area = {0, 0, 900, 768};  // the screen shows no more than this: the table runs off it
  } else if (name.starts_with("twoColours")) {
    t.rightHalfCloth = blueCloth;
    x = 300;
  } else if (name.starts_with("covered")) {
    t.covers = {{{700, 380, 400, 300}, 0xE0E0E0}};
  } else if (name.starts_with("onTheRail")) {
    y = static_cast<int>(t.top - 0.8 * 18 - 10);
  } else if (name.starts_with("onThisWindow")) {
    // The window (centred, 312 x 244 pixels) hides the cloth there on a real screen; the
    // fake one shows the cloth under it.
    x = 500;
    y = 300;
  }
  if (name.starts_with("noScreen")) {
    desktop.screenPixels.reset();
  } else {
    show(t);
  }
  if (name.starts_with("noCloth")) {
    // Nothing but noise: no plain colour anywhere for the button to start from either.
    ScreenImage noise{{0, 0, 1024, 768}, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < 1024 * 768; ++i) {
      state = state * 1664525u + 1013904223u;
      noise.pixels.push_back(state >> 8);
    }
    desktop.screenPixels = noise;
  }
  CalibrationWindow& form = openCalibration();
  fillCalibration(form, u"", u"601", u"", u"900", u"19");
  const std::vector<std::u16string> before = fieldsOf(form);
  if (c.button) {
    form.fire(WindowEvent::Click, "Command6");
  } else {
    pressF(form, x, y);
  }
  EXPECT_EQ(fieldsOf(form), before);
  EXPECT_EQ(status(), say(c.message));
  EXPECT_FALSE(form.exactValuesOfFields());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FindTableRefuses,
    ::testing::Values(RefusalCase{"onTheRail", Text::TableNoCloth, false},
                      RefusalCase{"onThisWindow", Text::TableNoCloth, false},
                      RefusalCase{"noCloth", Text::TableNoCloth, false},
                      RefusalCase{"noClothButton", Text::TableNoCloth, true},
                      RefusalCase{"cutByTheScreen", Text::TableCutByScreen, false},
                      RefusalCase{"cutByTheScreenButton", Text::TableCutByScreen, true},
                      RefusalCase{"twoColours", Text::TableTwoColours, false},
                      RefusalCase{"covered", Text::TableCovered, false},
                      RefusalCase{"coveredButton", Text::TableCovered, true},
                      RefusalCase{"noScreen", Text::ScreenUnread, false},
                      RefusalCase{"noScreenButton", Text::ScreenUnread, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(FindTableTest, NoBallFillsTheEdgesAndKeepsTheDiameter) {
  const DrawnTable t = drawnTable(160.3, 110.7, 939.6, 509.2, true, 18, false);
  show(t);
  CalibrationWindow& form = openCalibration();
  form.typeText("Text5", u"21");
  pressF(form, 250, 200);
  const PointedEdges pointed = pointedEdges(t);
  EXPECT_EQ(fieldsOf(form), (std::vector<std::u16string>{
                                decimalText(pointed.top), decimalText(pointed.bottom),
                                decimalText(pointed.left), decimalText(pointed.right), u"21"}));
  EXPECT_EQ(status(), say(Text::TableFoundNoBall));
  const std::optional<ExactTable> exact = form.exactValuesOfFields();
  ASSERT_TRUE(exact);
  EXPECT_FALSE(exact->diameter);
}

TEST_F(FindTableTest, EnglishSaysItInEnglish) {
  // The same program in English, on its own fake desktop.
  TempDirectory englishDirectory;
  std::filesystem::create_directory(englishDirectory.path() / "DataFiles");
  FakeDesktop englishDesktop(englishDirectory.path());
  LabelRecorder englishLabels;
  Program english(englishDesktop, englishLabels, Language::English);
  english.start();
  englishDesktop.screenPixels = drawTable(drawnTable(160.3, 110.7, 939.6, 509.2, true, 18, false));
  english.mainPanel().fire(WindowEvent::Click, "Image5");
  auto& form = *english.get<CalibrationWindow>();
  EXPECT_EQ(form.findButton.text(), u"Find table");
  englishDesktop.pointer = {250, 200};
  form.typeText("Text1", u"f");
  englishDesktop.clock.advance(10);
  EXPECT_EQ(english.mainPanel().statusLine.text(), u"Edges found, no ball");
}

// ---- the exact values at work ----------------------------------------------------------------

/// The cue ball banks off the right cushion onto the target's centre: with precise aiming the
/// pointer lies on the line from the cue ball to the target's mirror image in the cushion line,
/// half a ball inside the right edge.
class FoundEdgesAim : public FindTableTest {
 protected:
  // The right cloth edge at 939.95: the first cushion pixel's centre at 940.45, whose whole
  // pixel (940) would put the cushion line almost half a pixel off.
  static constexpr double kBall = 18.4;
  DrawnTable t = drawnTable(160.3, 110.7, 939.95, 509.2, true, kBall, false);
  // A steep bank: the cushion line's place turns the line from the cue ball the most.
  const PrecisePoint cue{840.37, 440.71};
  const PrecisePoint target{820.62, 180.28};

  void SetUp() override {
    FindTableTest::SetUp();
    t.balls = {poolBall(0, cue.x, cue.y, kBall), poolBall(5, target.x, target.y, kBall)};
    show(t);
    openCalibration().fire(WindowEvent::Click, "Check3");  // precise aiming on
    ASSERT_TRUE(program.state().preferences.preciseAiming);
  }

  /// The degrees between the pointer's direction from the cue ball and the bank's, for a
  /// right cushion edge (in the pointing keys' sense) at `rightEdge`.
  double offBankLine(double rightEdge) const {
    const double line = rightEdge - kBall / 2;
    const double mirrorX = 2 * line - target.x;
    const double wanted = std::atan2(target.y - cue.y, mirrorX - cue.x);
    const double got = std::atan2(desktop.pointer.y - cue.y, desktop.pointer.x - cue.x);
    return std::abs(std::remainder(wanted - got, 2 * kPi)) * 180 / kPi;
  }

  void bank() {
    const auto at = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    for (const auto& [code, x, y] :
         std::vector<std::tuple<char, int, int>>{{'3', 300, 600},
                                                 {'1', at(cue.x), at(cue.y)},
                                                 {'4', 300, 600},
                                                 {'1', at(target.x), at(target.y)},
                                                 {'7', 300, 600}}) {
      keyAt(code, x, y);
      wait(1);
    }
    wait(600);
  }
};

TEST_F(FoundEdgesAim, ConfirmedAfterFPreciseAimingUsesTheExactEdges) {
  CalibrationWindow& form = openCalibration();
  pressF(form, 250, 200);
  const std::optional<ExactTable> exact = form.exactValuesOfFields();
  ASSERT_TRUE(exact && exact->diameter);
  form.fire(WindowEvent::Click, "Command2");
  wait(10);
  const PreciseTable& published = program.state().preciseTable;
  EXPECT_EQ(published.rightEdge, exact->rightEdge);
  EXPECT_EQ(published.topEdge, exact->topEdge);
  EXPECT_EQ(published.ballDiameter, *exact->diameter);
  EXPECT_TRUE(published.diameterFitted);
  bank();
  EXPECT_LT(offBankLine(t.right + 0.5), 0.03)
      << "pointer " << desktop.pointer.x << "," << desktop.pointer.y;
  // On the whole pixel of the edge the aim would have been off by more than that.
  EXPECT_GT(std::abs(offBankLine(940) - offBankLine(t.right + 0.5)), 0.05);
}

TEST_F(FoundEdgesAim, AnEdgeTypedOverOrPointedElsewhereTakesTheTypedEdges) {
  struct Case {
    const char* what;
    std::string field;
    std::u16string text;  ///< empty: the field is pointed again with its letter
    bool exactKept;
  };
  const Case cases[] = {
      {"the right edge typed one pixel out", "Text4", u"941", false},
      {"the top edge pointed again at another pixel", "Text1", u"", false},
      {"the right edge typed again as it was", "Text4", u"940", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalibrationWindow& form = openCalibration();
    pressF(form, 250, 200);
    ASSERT_EQ(form.rightField.text(), u"940");
    if (c.text.empty()) {
      form.typeText(c.field, {});
      pointer(500, 90);
      form.setFocus(c.field);
      form.typeText(c.field, u"W");
      wait(10);
      ASSERT_EQ(form.topField.text(), u"90");
    } else {
      form.typeText(c.field, c.text);
    }
    const std::u16string right = form.rightField.text();
    const std::u16string top = form.topField.text();
    form.fire(WindowEvent::Click, "Command2");
    wait(10);
    const PreciseTable& published = program.state().preciseTable;
    if (c.exactKept) {
      EXPECT_NEAR(published.rightEdge, t.right + 0.5, 0.05);
    } else {
      EXPECT_EQ(decimalText(static_cast<long long>(published.rightEdge)), right);
      EXPECT_EQ(published.rightEdge, std::floor(published.rightEdge));
      EXPECT_EQ(decimalText(static_cast<long long>(published.topEdge)), top);
    }
    desktop.clock.advance(2000);
  }
}

TEST_F(FoundEdgesAim, ARecalledRecordBringsBackTheExactValues) {
  ASSERT_TRUE(writeFileBytes(dataFile(), {}));
  CalibrationWindow& form = openCalibration();
  pressF(form, 250, 200);
  const std::optional<ExactTable> found = form.exactValuesOfFields();
  ASSERT_TRUE(found);
  // Kept as record 3 through the save dialog, and as the previous settings by confirming.
  form.fire(WindowEvent::Click, "Command1");
  auto* dialog = program.get<SaveRecordDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->typeText("Text1", u"3");
  dialog->typeText("Text2", u"found");
  dialog->fire(WindowEvent::Click, "Command1");
  form.fire(WindowEvent::Click, "Command2");
  wait(10);
  const ExactTableFile file(desktop);
  EXPECT_EQ(file.read(3), found);
  EXPECT_EQ(file.read(10), found);

  // Another table typed and confirmed: its typed edges, and the previous settings drop the
  // exact values, which no longer fit them.
  calibrate(u"100", u"500", u"80", u"880", u"17");
  EXPECT_EQ(program.state().preciseTable.rightEdge, 880);
  EXPECT_FALSE(file.read(10));

  // Record 3 recalled in a later run of the window: the exact values come back with it.
  CalibrationWindow& again = openCalibration();
  again.fire(WindowEvent::Click, "Command4");
  ASSERT_TRUE(again.selectItem("List1", 2));
  EXPECT_EQ(again.exactValuesOfFields(), found);
  again.fire(WindowEvent::Click, "Command2");
  wait(10);
  EXPECT_EQ(program.state().preciseTable.rightEdge, found->rightEdge);
  EXPECT_EQ(program.state().preciseTable.ballDiameter, *found->diameter);
  desktop.clock.advance(2000);
  bank();
  EXPECT_LT(offBankLine(t.right + 0.5), 0.03);
}

}  // namespace
}  // namespace caromin::testing
