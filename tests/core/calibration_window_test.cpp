// The calibration window as the user drives it: opening it, capturing the pointer with the
// letter keys, confirming or refusing a calibration, and loading stored records.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data_file_bytes.h"
#include "platform/text.h"
#include "printers.h"
#include "program_fixture.h"
#include "settings/calibration_derivation.h"
#include "settings/calibration_window.h"
#include "shot/key_interpreter.h"

namespace caromin::testing {
namespace {

namespace fs = std::filesystem;

// Exact texts the tests compare against: the status line shown when no record title has been
// loaded, and the two missing-file messages, one from the import button and one from the
// previous-settings button.
constexpr std::u16string_view kWelcome = u"欢迎使用,帮助按\"?\"键!";
constexpr std::u16string_view kImportMissing = u"错误!没有找到存放设置的数据文件!";
constexpr std::u16string_view kPreviousMissing = u"错误!没有找到保存设置的数据文件!";
/// "前一次的设置!" in code page 936: thirteen bytes, then eleven blanks fill the title.
const Bytes kPreviousTitleBytes = {0xC7, 0xB0, 0xD2, 0xBB, 0xB4, 0xCE, 0xB5,
                                   0xC4, 0xC9, 0xE8, 0xD6, 0xC3, 0x21};
/// The same title as the window reads it back: the blanks stay.
const std::u16string kPreviousTitleRead = u"前一次的设置!" + std::u16string(11, u' ');
/// "旧标题" in code page 936.
const Bytes kOldTitleBytes = {0xBE, 0xC9, 0xB1, 0xEA, 0xCC, 0xE2};

/// The five table fields of the calibration window, in the order the record stores them.
struct Fields {
  std::u16string top, bottom, left, right, diameter;
};

// Joins byte blocks end to end, so a test can lay out a data file slot by slot with zero blocks as
// gaps.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

/// Ten slots with distinct values; slot n has the title "Sn" and values around n.
Bytes tenSlots() {
  // Slot n gets top 100 + n, bottom 400 + n, left 50 + n, right 700 + n and diameter 20 + n, with
  // the warn flag -1 on even slots and 0 on odd ones. Slot 10 thus holds 110, 410, 60, 710, 30
  // with the warn set, under the title the window itself writes on confirmation.
  Bytes out;
  for (int n = 1; n <= 10; ++n) {
    const Bytes title = n == 10 ? kPreviousTitleBytes : ascii("S" + std::to_string(n));
    const Bytes r =
        recordBytes(n, title, 100 + n, 400 + n, 50 + n, 700 + n, 20 + n, n % 2 == 0 ? -1 : 0);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

class CalibrationWindowTest : public ProgramTest {
 protected:
  // Every test starts with the program running and no calibration window open.
  void SetUp() override { start(); }

  void writeData(const Bytes& bytes) { ASSERT_TRUE(writeFileBytes(dataFile(), bytes)); }
  Bytes readData() const { return readFileBytes(dataFile()); }

  // Types only the five table fields and leaves the dwell field, Text6, as it is.
  static void fill(CalibrationWindow& form, const Fields& f) {
    fillCalibration(form, f.top, f.bottom, f.left, f.right, f.diameter);
  }

  // A default Fields expects all five fields empty.
  static void expectFields(const CalibrationWindow& form, const Fields& expected) {
    EXPECT_EQ(form.topField.text(), expected.top);
    EXPECT_EQ(form.bottomField.text(), expected.bottom);
    EXPECT_EQ(form.leftField.text(), expected.left);
    EXPECT_EQ(form.rightField.text(), expected.right);
    EXPECT_EQ(form.diameterField.text(), expected.diameter);
  }

  /// The settings window is gone and the panel is back in charge of its button and the keys.
  void expectClosedToPanel() {
    EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);
    EXPECT_EQ(panel().settingsButton.tooltip(), u"设置");
    EXPECT_EQ(program.activeWindow(), &panel());
  }

  // Returns an empty string when nothing has been shown yet, so callers need no size check first.
  std::u16string lastMessage() const {
    return desktop.messages.empty() ? std::u16string() : desktop.messages.back();
  }
};

// Where it opens on screens of several sizes: the centring table of window_drag_test.cpp.
TEST_F(CalibrationWindowTest, OpensWithItsTitleAndEmptyFields) {
  CalibrationWindow& form = openCalibration();
  EXPECT_TRUE(form.visible());
  EXPECT_EQ(form.titleLabel.text(), u"  设置");
  // The capture timer runs from the moment the window opens, which the letter-key tests depend on.
  EXPECT_TRUE(form.captureTimer.enabled());
  EXPECT_EQ(form.focusedControl(), "Text1");
  expectFields(form, {});
  EXPECT_FALSE(form.warnCheck.checked());
  EXPECT_TRUE(form.importButton.enabled());
  EXPECT_TRUE(form.recordList.items().empty());
  // While the window is open the panel's settings tooltip changes; expectClosedToPanel checks that
  // it returns to the plain one.
  EXPECT_EQ(panel().settingsButton.tooltip(), u"正在设置");
  EXPECT_EQ(program.activeWindow(), &form);
  EXPECT_TRUE(desktop.messages.empty());
}

/// What the load step shows, by whether a calibration was confirmed in this run and what the
/// data file holds when the window opens.
struct LoadCase {
  const char* name;
  bool confirmFirst;              // a calibration (dwell 3) is confirmed while no file exists
  std::optional<Bytes> fileData;  // then the file is created with these bytes
  Fields expected;
  bool checked;
  bool previousEnabled;
  // Expected status line and dwell field after opening. The dwell field shows the dwell last
  // confirmed in this run, or 1 when none was.
  std::u16string statusLine;
  std::u16string dwell;
};

/// Names the case in test listings.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class CalibrationWindowLoad : public CalibrationWindowTest,
                              public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CalibrationWindowLoad, FillsTheFieldsFromTheRun) {
  const LoadCase& c = GetParam();
  // Confirming while no file exists must not create one. The file is written only afterwards, for
  // the window's load step to read.
  if (c.confirmFirst) {
    calibrate(u"150", u"450", u"100", u"700", u"24", u"3");
    ASSERT_EQ(table().ballDiameter, 25);
    ASSERT_FALSE(fs::exists(dataFile()));
  }
  if (c.fileData) writeData(*c.fileData);

  CalibrationWindow& form = openCalibration();
  expectFields(form, c.expected);
  EXPECT_EQ(form.warnCheck.checked(), c.checked);
  EXPECT_EQ(form.previousButton.enabled(), c.previousEnabled);
  EXPECT_EQ(form.dwellField.text(), c.dwell);
  EXPECT_EQ(panel().statusLine.text(), c.statusLine);
  EXPECT_TRUE(desktop.messages.empty());
}

// Read together, the rows show that slot 10 fills the fields only when a calibration was confirmed
// in this run and the file exists. The previous-settings button depends only on the file being
// there when the window opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationWindowLoad,
    ::testing::Values(
        LoadCase{.name = "NoFileNoCalibration",
                 .confirmFirst = false,
                 .fileData = std::nullopt,
                 .expected = {},
                 .checked = false,
                 .previousEnabled = false,
                 .statusLine = std::u16string(kWelcome),
                 .dwell = u"1"},
        LoadCase{.name = "NoFileAfterCalibration",
                 .confirmFirst = true,
                 .fileData = std::nullopt,
                 .expected = {},
                 .checked = false,
                 .previousEnabled = false,
                 .statusLine = std::u16string(kWelcome),
                 .dwell = u"3"},
        // Slot 10 is there, but nothing was confirmed in this run: it stays in the file.
        LoadCase{.name = "FileWithoutCalibration",
                 .confirmFirst = false,
                 .fileData = tenSlots(),
                 .expected = {},
                 .checked = false,
                 .previousEnabled = true,
                 .statusLine = std::u16string(kWelcome),
                 .dwell = u"1"},
        LoadCase{.name = "FileAfterCalibration",
                 .confirmFirst = true,
                 .fileData = tenSlots(),
                 .expected = {u"110", u"410", u"60", u"710", u"30"},
                 .checked = true,
                 .previousEnabled = true,
                 .statusLine = kPreviousTitleRead,
                 .dwell = u"3"},
        // A file that ends before slot 10 reads it as an empty record.
        LoadCase{.name = "ShortFileAfterCalibration",
                 .confirmFirst = true,
                 .fileData = recordBytes(1, ascii("one"), 1, 2, 3, 4, 5, 0),
                 .expected = {u"0", u"0", u"0", u"0", u"0"},
                 .checked = false,
                 .previousEnabled = true,
                 .statusLine = u"",
                 .dwell = u"3"}),
    [](const ::testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.name); });

TEST_F(CalibrationWindowTest, ReopeningAfterAConfirmationShowsTheConfirmedFields) {
  // An empty file is enough for confirmation to store slot 10, which the second opening reads
  // back, check box and title included.
  writeData({});
  CalibrationWindow& first = openCalibration();
  fill(first, {u"150", u"450", u"100", u"700", u"24"});
  first.typeText("Text6", u"3");
  // Ticks the warn box, then confirms. The wait lets the timers that the confirmation starts run
  // out before the next opening.
  first.fire(WindowEvent::Click, "Check1");
  first.fire(WindowEvent::Click, "Command2");
  wait(10);

  CalibrationWindow& again = openCalibration();
  expectFields(again, {u"150", u"450", u"100", u"700", u"24"});
  EXPECT_TRUE(again.warnCheck.checked());
  EXPECT_EQ(again.dwellField.text(), u"3");
  EXPECT_TRUE(again.previousButton.enabled());
  EXPECT_EQ(panel().statusLine.text(), kPreviousTitleRead);
}

TEST_F(CalibrationWindowTest, LetterKeysCaptureThePointer) {
  struct Case {
    const char* field;
    std::u16string letter;
    std::u16string expected;  // the pointer stands at (412, 168)
    const char* nextFocus;
  };
  // W and S take the pointer's Y into top and bottom, and A and D take its X into left and right,
  // in either case. The focus then moves on to the next field, Text1 to Text2 and so on.
  const Case cases[] = {
      {"Text1", u"W", u"168", "Text2"}, {"Text1", u"w", u"168", "Text2"},
      {"Text2", u"S", u"168", "Text3"}, {"Text2", u"s", u"168", "Text3"},
      {"Text3", u"A", u"412", "Text4"}, {"Text3", u"a", u"412", "Text4"},
      {"Text4", u"D", u"412", "Text5"}, {"Text4", u"d", u"412", "Text5"},
  };
  CalibrationWindow& form = openCalibration();
  pointer(412, 168);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + utf16ToUtf8(c.letter));
    // Each row starts from empty fields, so only the field under test may change.
    fill(form, {});
    form.setFocus(c.field);
    form.typeText(c.field, c.letter);
    // The capture happens on a timer tick, hence the wait before the check.
    wait(10);
    EXPECT_EQ(form.control(c.field)->text(), c.expected);
    EXPECT_EQ(form.focusedControl(), c.nextFocus);
    for (const char* other : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
      if (std::string_view(other) != c.field) {
        EXPECT_EQ(form.control(other)->text(), u"") << other;
      }
    }
  }
}

TEST_F(CalibrationWindowTest, FieldsThatHoldMoreThanTheirLetterIgnoreIt) {
  struct Case {
    const char* field;
    std::u16string text;
  };
  // A field is replaced only when its whole text is its own letter. Extra characters, a letter
  // meant for another field, or a capture letter in the diameter or dwell field leave both the
  // text and the focus alone.
  const Case cases[] = {
      {"Text1", u"168w"}, {"Text1", u"wW"}, {"Text1", u"S"}, {"Text2", u"W"},
      {"Text2", u" s"},   {"Text3", u"D"},  {"Text4", u"A"}, {"Text4", u"d1"},
      {"Text5", u"H1"},   {"Text5", u"W"},  {"Text6", u"w"},
  };
  CalibrationWindow& form = openCalibration();
  pointer(412, 168);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + utf16ToUtf8(c.text));
    form.setFocus(c.field);
    form.typeText(c.field, c.text);
    // A longer wait gives several ticks the chance to act.
    wait(30);
    EXPECT_EQ(form.control(c.field)->text(), c.text);
    EXPECT_EQ(form.focusedControl(), c.field);
    // Clears the field for the next row.
    form.typeText(c.field, u"");
  }
}

TEST_F(CalibrationWindowTest, OneTickFillsEveryFieldThatHoldsItsLetter) {
  CalibrationWindow& form = openCalibration();
  pointer(250, 90);
  // All four letters are in place before the tick. One tick fills them all, and the focus ends
  // after the last of them, on Text5.
  fill(form, {u"w", u"S", u"a", u"D", u""});
  wait(10);
  expectFields(form, {u"90", u"90", u"250", u"250", u""});
  EXPECT_EQ(form.focusedControl(), "Text5");
}

TEST_F(CalibrationWindowTest, GThenHMeasuresTheBall) {
  struct Case {
    std::u16string g, h;
    int gx, hx;
    std::u16string expected;
  };
  // H writes the distance from the G position to the pointer on either side: 324 - 300 and 300 -
  // 276 both give 24, equal positions give 0, and 62 - 5 gives 57. The Y coordinates play no part.
  const Case cases[] = {
      {u"G", u"H", 300, 324, u"24"},
      {u"g", u"h", 300, 276, u"24"},
      {u"G", u"h", 1000, 1000, u"0"},
      {u"g", u"H", 5, 62, u"57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hx);
    CalibrationWindow& form = openCalibration();
    form.setFocus("Text5");
    pointer(c.gx, 200);
    form.typeText("Text5", c.g);
    wait(10);
    EXPECT_EQ(form.diameterField.text(), u"");
    EXPECT_EQ(form.focusedControl(), "Text5");
    // G leaves the field empty and keeps its X in the program state.
    EXPECT_EQ(program.state().leftEdgeX, c.gx);

    pointer(c.hx, 260);
    form.typeText("Text5", c.h);
    wait(10);
    EXPECT_EQ(form.diameterField.text(), c.expected);
    // After H the focus moves to Command2, the confirm button.
    EXPECT_EQ(form.focusedControl(), "Command2");
    // Command3 closes the window, so each row opens a fresh one.
    form.fire(WindowEvent::Click, "Command3");
  }
}

TEST_F(CalibrationWindowTest, MeasuredDiameterIsPublishedPlusOne) {
  CalibrationWindow& form = openCalibration();
  fill(form, {u"150", u"450", u"100", u"700", u""});
  pointer(300, 200);
  form.typeText("Text5", u"G");
  wait(10);
  pointer(324, 200);
  form.typeText("Text5", u"H");
  wait(10);
  form.fire(WindowEvent::Click, "Command2");
  // The measured 24 is published as a ball of 25, the same plus one the derivation applies to a
  // typed diameter.
  EXPECT_EQ(table().ballDiameter, 25);
}

TEST_F(CalibrationWindowTest, EdgeFromGLastsTheWholeRun) {
  // Before any G the edge is 0, so H gives the pointer's X itself.
  CalibrationWindow& first = openCalibration();
  pointer(333, 10);
  first.typeText("Text5", u"h");
  wait(10);
  // 333 - 0.
  EXPECT_EQ(first.diameterField.text(), u"333");

  // G in one opening, H in the next.
  pointer(300, 10);
  first.typeText("Text5", u"G");
  wait(10);
  first.fire(WindowEvent::Click, "Command3");
  ASSERT_EQ(program.get<CalibrationWindow>(), nullptr);
  CalibrationWindow& second = openCalibration();
  pointer(350, 10);
  second.typeText("Text5", u"H");
  wait(10);
  // The edge was kept from the window closed above: 350 - 300.
  EXPECT_EQ(second.diameterField.text(), u"50");
}

TEST_F(CalibrationWindowTest, RefusedFieldsKeepTheWindowAndTheTable) {
  const std::u16string incomplete(textIn(Language::Chinese, kCalibrationIncompleteMessage));
  const std::u16string invalid(textIn(Language::Chinese, kCalibrationInvalidMessage));
  struct Case {
    Fields fields;
    std::u16string dwell;
    std::u16string message;
  };
  // Rows mixing an empty field with a zero one get the incomplete message, since emptiness is
  // judged first. An empty dwell alongside full table fields gets the invalid one.
  const Case cases[] = {
      {{u"0", u"450", u"", u"700", u"24"}, u"1", incomplete},
      {{u"150", u"450", u"100", u"700", u""}, u"1", incomplete},
      {{u"", u"", u"", u"", u""}, u"", incomplete},
      {{u"0", u"450", u"100", u"700", u"24"}, u"1", invalid},
      {{u"150", u"450", u"100", u"-700", u"24"}, u"1", invalid},
      {{u"150", u"abc", u"100", u"700", u"24"}, u"1", invalid},
      {{u"150", u"450", u"100", u"700", u"0"}, u"1", invalid},
      // Begins with a number but holds more: refused rather than half read.
      {{u"150", u"450", u"12a", u"700", u"24"}, u"1", invalid},
      {{u"150", u"450", u"100", u"700", u"24"}, u"", invalid},
      {{u"150", u"450", u"100", u"700", u"24"}, u"x", invalid},
  };
  const Bytes stored = tenSlots();
  writeData(stored);
  // A first, accepted calibration stores slot 10. It also fixes the state that every refused click
  // must leave untouched: the file bytes, the table, the dwell ticks and the idle dwell timer.
  calibrate(u"151", u"451", u"101", u"701", u"9", u"2");
  const Bytes afterFirst = readData();
  const TableCalibration before = table();
  const ShotState shotBefore = shot();

  CalibrationWindow& form = openCalibration();
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.fields.top + u"|" + c.fields.bottom + u"|" + c.fields.left + u"|" +
                             c.fields.right + u"|" + c.fields.diameter + u"|" + c.dwell));
    fill(form, c.fields);
    form.typeText("Text6", c.dwell);
    const std::size_t messages = desktop.messages.size();
    form.fire(WindowEvent::Click, "Command2");
    wait(10);
    // Exactly one message per refused click.
    ASSERT_EQ(desktop.messages.size(), messages + 1);
    EXPECT_EQ(desktop.messages.back(), c.message);
    ASSERT_EQ(program.get<CalibrationWindow>(), &form);
    EXPECT_TRUE(form.visible());
    expectFields(form, c.fields);
    EXPECT_EQ(panel().settingsButton.tooltip(), u"正在设置");
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(panel().dwellTimer.enabled());
    EXPECT_EQ(shot().dwellTicks, shotBefore.dwellTicks);
    EXPECT_EQ(readData(), afterFirst);
  }
}

TEST_F(CalibrationWindowTest, ConfirmationPublishesTheTableAndArmsThePanel) {
  struct Case {
    Fields fields;
    std::u16string dwell;
    TableCalibration expected;
    i16 dwellTicks;
  };
  const Case cases[] = {
      // The numbers of other fields: the derivation table of calibration_derivation_test.cpp.
      {{u"150", u"450", u"100", u"700", u"24"},
       u"3",
       {25, 110, 690, 160, 440, 400, 143, 457, 3},
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.fields.diameter));
    CalibrationWindow& form = openCalibration();
    fill(form, c.fields);
    form.typeText("Text6", c.dwell);
    // Counts topmost requests so that the single request made by the confirmation can be picked
    // out.
    const std::size_t topmost = desktop.topmostRequests.size();
    form.fire(WindowEvent::Click, "Command2");

    EXPECT_EQ(table(), c.expected);
    EXPECT_EQ(shot().dwellTicks, c.dwellTicks);
    // Confirming starts the panel's dwell timer at interval 1. After the wait the timer has
    // stopped again and the shot state is back at its first step.
    EXPECT_EQ(panel().dwellTimer.interval(), 1);
    EXPECT_TRUE(panel().dwellTimer.enabled());
    ASSERT_EQ(desktop.topmostRequests.size(), topmost + 1);
    EXPECT_EQ(desktop.topmostRequests.back(), "Form1");
    expectClosedToPanel();

    wait(10);
    EXPECT_EQ(shot().maxKeyCode, 51);
    EXPECT_TRUE(shot().keySequence.empty());
    EXPECT_FALSE(panel().dwellTimer.enabled());
    EXPECT_EQ(panel().keyPrompt.text(), u"按键:1.目标球 2.临时球A 3.碰岸");
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CalibrationWindowTest, ConfirmationAbandonsAShotInProgress) {
  calibrate(u"150", u"450", u"100", u"700", u"24", u"1");
  // Key 2 at a screen point starts a shot: the sequence holds 2 and ball A holds the point.
  keyAt('2', 300, 300);
  wait(10);
  ASSERT_EQ(shot().keySequence, u"2");
  ASSERT_EQ(shot().ballA, (ScreenPoint{300, 300}));

  // A second confirmation clears all of that and takes the new dwell.
  calibrate(u"150", u"450", u"100", u"700", u"24", u"2");
  EXPECT_TRUE(shot().keySequence.empty());
  EXPECT_EQ(shot().maxKeyCode, 51);
  EXPECT_EQ(shot().ballA, (ScreenPoint{0, 0}));
  EXPECT_EQ(panel().stepLine.text(), u"步骤:");
  EXPECT_EQ(table().dwellSeconds, 2);
}

TEST_F(CalibrationWindowTest, ConfirmationStoresSlotTenWhenTheFileExists) {
  struct Case {
    const char* name;
    Bytes before;
    bool ticked;
    Fields fields;
    Bytes expectedSlot;
  };
  // Each record is 38 bytes, so nine slots make 342 bytes and all ten make 380. Whether the file
  // held nine slots or ten, confirmation leaves the first 342 bytes as they were and writes slot
  // 10 after them.
  const Bytes ten = tenSlots();
  const Bytes nine(ten.begin(), ten.begin() + 9 * 38);
  // A ticked warn box is stored as -1 and a clear one as 0. In the fraction row 10.5 becomes 10,
  // 11.5 becomes 12 and .5 becomes 0.
  const Case cases[] = {
      {"nine slots, ticked",
       nine,
       true,
       {u"150", u"450", u"100", u"700", u"24"},
       recordBytes(10, kPreviousTitleBytes, 150, 450, 100, 700, 24, -1)},
      {"ten slots, clear",
       tenSlots(),
       false,
       {u"151", u"451", u"101", u"701", u"9"},
       recordBytes(10, kPreviousTitleBytes, 151, 451, 101, 701, 9, 0)},
      // Fractions are stored rounded, halves to the even neighbour.
      {"ten slots, fractions",
       tenSlots(),
       false,
       {u"10.5", u"11.5", u"99.4", u"99.6", u".5"},
       recordBytes(10, kPreviousTitleBytes, 10, 12, 99, 100, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeData(c.before);
    CalibrationWindow& form = openCalibration();
    fill(form, c.fields);
    form.typeText("Text6", u"1");
    // Clicks the box only when its state differs, since the window may open with it already set
    // from a slot it loaded.
    if (c.ticked != form.warnCheck.checked()) form.fire(WindowEvent::Click, "Check1");
    form.fire(WindowEvent::Click, "Command2");
    ASSERT_EQ(program.get<CalibrationWindow>(), nullptr);

    const Bytes after = readData();
    ASSERT_EQ(after.size(), 380u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 342),
              Bytes(c.before.begin(), c.before.begin() + 342));
    EXPECT_EQ(Bytes(after.begin() + 342, after.end()), c.expectedSlot);
    // Lets this confirmation's dwell timer finish before the next row.
    wait(10);
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CalibrationWindowTest, FailedStoreOfSlotTenIsReported) {
  const Bytes before = recordBytes(1, ascii("one"), 1, 2, 3, 4, 5, 0);
  writeData(before);
  {
    // Caps the file at its current size so that writing slot 10 fails. The block scope lifts the
    // cap before the file is read back.
    FileSizeLimit limit(before.size());
    if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
    calibrate(u"150", u"450", u"100", u"700", u"24", u"1");
  }
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string message = utf16ToUtf8(desktop.messages.front());
  EXPECT_EQ(message.rfind("错误!", 0), 0u) << message;
  EXPECT_NE(message.find("Data.dat"), std::string::npos) << message;
  // The failed write leaves the file as it was.
  EXPECT_EQ(readData(), before);
  // The calibration itself holds: it was published before the store was tried.
  EXPECT_EQ(table().ballDiameter, 25);
  EXPECT_EQ(shot().maxKeyCode, 51);
  expectClosedToPanel();
}

TEST_F(CalibrationWindowTest, ConfirmationWithoutAFileWritesAndCreatesNothing) {
  // Runs first with the data folder present and then with it removed; in neither run is a file or
  // a folder created.
  for (bool folderPresent : {true, false}) {
    SCOPED_TRACE(folderPresent);
    if (!folderPresent) fs::remove_all(directory.path() / "DataFiles");
    calibrate(u"150", u"450", u"100", u"700", u"24", u"1");
    EXPECT_EQ(table().ballDiameter, 25);
    EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);
    EXPECT_FALSE(fs::exists(dataFile()));
    EXPECT_EQ(fs::exists(directory.path() / "DataFiles"), folderPresent);
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CalibrationWindowTest, CancelAndTheCloseImageDiscardTheFields) {
  writeData(tenSlots());
  calibrate(u"150", u"450", u"100", u"700", u"24", u"3");
  const Bytes stored = readData();
  for (const char* closer : {"Command3", "Image1"}) {
    SCOPED_TRACE(closer);
    CalibrationWindow& form = openCalibration();
    fill(form, {u"1", u"2", u"3", u"4", u"5"});
    form.typeText("Text6", u"7");
    // The tick is discarded too, so the reopened window shows the box clear.
    form.fire(WindowEvent::Click, "Check1");
    const std::size_t topmost = desktop.topmostRequests.size();
    form.fire(WindowEvent::Click, closer);
    expectClosedToPanel();
    // Closing without confirming asks for no topmost window.
    EXPECT_EQ(desktop.topmostRequests.size(), topmost);
    EXPECT_EQ(table().ballDiameter, 25);
    EXPECT_EQ(table().dwellSeconds, 3);
    EXPECT_FALSE(panel().dwellTimer.enabled());
    EXPECT_EQ(readData(), stored);

    // One click opens it again, with the confirmed fields rather than the discarded ones.
    ASSERT_TRUE(panel().fire(WindowEvent::Click, "Image5"));
    CalibrationWindow* again = program.get<CalibrationWindow>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->visible());
    // The fields come from slot 10, stored by the confirmation above.
    expectFields(*again, {u"150", u"450", u"100", u"700", u"24"});
    EXPECT_EQ(again->dwellField.text(), u"3");
    EXPECT_FALSE(again->warnCheck.checked());
    again->fire(WindowEvent::Click, "Command3");
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CalibrationWindowTest, ImportWithoutAFileSaysSoAndStaysAvailable) {
  CalibrationWindow& form = openCalibration();
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));
  // Only the message appears, and the button stays enabled so a later click can still import.
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(kImportMissing)});
  EXPECT_TRUE(form.recordList.items().empty());
  EXPECT_TRUE(form.importButton.enabled());

  // The file may appear while the window is open; the next click lists it.
  writeData(tenSlots());
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));
  // Nine entries: slot 10 is not listed.
  EXPECT_EQ(form.recordList.items().size(), 9u);
}

TEST_F(CalibrationWindowTest, ImportListsNineSlotsOnce) {
  // Slot 2 and slot 4 written, slot 1 and 3 gaps, the file ends after slot 4.
  writeData(concat({Bytes(38, 0), recordBytes(2, ascii("abc"), 1, 2, 3, 4, 5, 0), Bytes(38, 0),
                    recordBytes(4, kOldTitleBytes, 6, 7, 8, 9, 10, -1)}));
  CalibrationWindow& form = openCalibration();
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));

  // Titles are read with their blanks. The title field takes 24 bytes, so three ASCII characters
  // leave 21 blanks and three two-byte characters leave 18. Zero gaps and slots past the file's
  // end show only their number.
  const std::u16string blanks21(21, u' ');
  const std::u16string blanks18(18, u' ');
  const std::vector<std::u16string> expected = {
      u"1.", u"2.abc" + blanks21, u"3.", u"4.旧标题" + blanks18, u"5.", u"6.", u"7.", u"8.", u"9."};
  const auto& items = form.recordList.items();
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, expected[i]) << i;
    // Each item carries its slot number.
    EXPECT_EQ(items[i].data, static_cast<int>(i) + 1);
  }
  EXPECT_FALSE(form.importButton.enabled());
  // Once the list is filled the button is disabled and a second click is not taken, so the list is
  // never filled twice.
  EXPECT_FALSE(form.fire(WindowEvent::Click, "Command4"));
  EXPECT_EQ(form.recordList.items().size(), 9u);
  EXPECT_TRUE(desktop.messages.empty());

  // A new opening starts with an empty list and an enabled button again.
  form.fire(WindowEvent::Click, "Command3");
  CalibrationWindow& again = openCalibration();
  EXPECT_TRUE(again.recordList.items().empty());
  EXPECT_TRUE(again.importButton.enabled());
}

TEST_F(CalibrationWindowTest, SelectingAListedRecordLoadsItsSlot) {
  struct Case {
    int slot;
    Fields expected;
    bool checked;
    std::u16string title;
  };
  // Slot 3 shows that negative and extreme values come back unchanged. Slot 8 was written with no
  // title bytes and reads as 24 blanks.
  const Case cases[] = {
      {3, {u"-5", u"0", u"32767", u"-32768", u"12"}, false, u"abc" + std::u16string(21, u' ')},
      {7, {u"150", u"450", u"100", u"700", u"24"}, true, u"旧标题" + std::u16string(18, u' ')},
      // Warn holding 1 is not -1: the box stays clear.
      {8, {u"1", u"2", u"3", u"4", u"5"}, false, std::u16string(24, u' ')},
      // A gap reads as zeros with an empty title.
      {5, {u"0", u"0", u"0", u"0", u"0"}, false, u""},
  };
  // Slots 1, 2 and 4 to 6 are zero gaps, slots 3, 7 and 8 hold records, and the file ends after
  // slot 8.
  writeData(concat({Bytes(38 * 2, 0), recordBytes(3, ascii("abc"), -5, 0, 32767, -32768, 12, 0),
                    Bytes(38, 0), Bytes(38, 0), Bytes(38, 0),
                    recordBytes(7, kOldTitleBytes, 150, 450, 100, 700, 24, -1),
                    recordBytes(8, {}, 1, 2, 3, 4, 5, 1)}));
  CalibrationWindow& form = openCalibration();
  form.typeText("Text6", u"4");
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Start from the opposite check state, so that clearing it shows as well as ticking.
    if (form.warnCheck.checked() == c.checked) form.fire(WindowEvent::Click, "Check1");
    // The list index is the slot number less one.
    ASSERT_TRUE(form.selectItem("List1", c.slot - 1));
    expectFields(form, c.expected);
    EXPECT_EQ(form.warnCheck.checked(), c.checked);
    EXPECT_EQ(panel().statusLine.text(), c.title);
    // Loading a slot leaves the dwell field as typed.
    EXPECT_EQ(form.dwellField.text(), u"4");
  }
  EXPECT_TRUE(desktop.messages.empty());
  // Loading publishes nothing.
  EXPECT_EQ(table().ballDiameter, 0);
  EXPECT_EQ(shot().maxKeyCode, -1);

  // The zeros of a gap are refused when confirmed.
  ASSERT_TRUE(form.selectItem("List1", 4));
  form.fire(WindowEvent::Click, "Command2");
  EXPECT_EQ(lastMessage(), textIn(Language::Chinese, kCalibrationInvalidMessage));
  EXPECT_EQ(program.get<CalibrationWindow>(), &form);
}

TEST_F(CalibrationWindowTest, SelectingARecordAfterTheFileWentAwayIsReported) {
  writeData(tenSlots());
  CalibrationWindow& form = openCalibration();
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));
  fill(form, {u"1", u"2", u"3", u"4", u"5"});
  // The file disappears after the list was made.
  fs::remove(dataFile());

  ASSERT_TRUE(form.selectItem("List1", 2));
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string message = utf16ToUtf8(desktop.messages.back());
  EXPECT_NE(message.find("Data.dat"), std::string::npos) << message;
  expectFields(form, {u"1", u"2", u"3", u"4", u"5"});
  // The status line keeps the welcome text instead of a title.
  EXPECT_EQ(panel().statusLine.text(), kWelcome);
  EXPECT_FALSE(program.ended());
  EXPECT_EQ(program.get<CalibrationWindow>(), &form);
  // Reading the missing file did not bring it back.
  EXPECT_FALSE(fs::exists(dataFile()));

  // The window goes on working.
  fill(form, {u"150", u"450", u"100", u"700", u"24"});
  // The dwell field still holds its opening value, so this confirmation needs no dwell typed.
  form.fire(WindowEvent::Click, "Command2");
  EXPECT_EQ(table().ballDiameter, 25);
}

TEST_F(CalibrationWindowTest, PreviousSettingsButtonLoadsSlotTen) {
  writeData(tenSlots());
  CalibrationWindow& form = openCalibration();
  ASSERT_TRUE(form.previousButton.enabled());
  expectFields(form, {});
  // Command5 loads slot 10's fields, warn box and title, and leaves the dwell field at its opening
  // 1.
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command5"));
  expectFields(form, {u"110", u"410", u"60", u"710", u"30"});
  EXPECT_TRUE(form.warnCheck.checked());
  EXPECT_EQ(panel().statusLine.text(), kPreviousTitleRead);
  EXPECT_EQ(form.dwellField.text(), u"1");
  EXPECT_TRUE(desktop.messages.empty());

  // Removed while the window is open: the button says so and leaves the fields.
  fill(form, {u"1", u"2", u"3", u"4", u"5"});
  fs::remove(dataFile());
  ASSERT_TRUE(form.fire(WindowEvent::Click, "Command5"));
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(kPreviousMissing)});
  expectFields(form, {u"1", u"2", u"3", u"4", u"5"});
  EXPECT_FALSE(fs::exists(dataFile()));
}

TEST_F(CalibrationWindowTest, PreviousSettingsButtonIsOffWhenTheWindowOpensWithoutAFile) {
  CalibrationWindow& form = openCalibration();
  EXPECT_FALSE(form.previousButton.enabled());
  writeData(tenSlots());
  // The button's state is settled when the window opens. A file appearing later does not enable
  // it, and the click is not taken.
  EXPECT_FALSE(form.fire(WindowEvent::Click, "Command5"));
  expectFields(form, {});
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(CalibrationWindowTest, CancelKeyLoadsTheWindowHiddenOnce) {
  writeData(tenSlots());
  calibrate(u"150", u"450", u"100", u"700", u"24", u"2");
  ASSERT_EQ(program.get<CalibrationWindow>(), nullptr);

  keyAt('1', 300, 300);
  wait(10);
  // Key 0, pressed after a first shot key, brings the window into being hidden and leaves the
  // settings tooltip plain.
  key('0');
  CalibrationWindow* hidden = program.get<CalibrationWindow>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible());
  EXPECT_EQ(panel().settingsButton.tooltip(), u"设置");
  // Its load step ran: slot 10 as just confirmed, the dwell time in its field.
  expectFields(*hidden, {u"150", u"450", u"100", u"700", u"24"});
  EXPECT_EQ(hidden->dwellField.text(), u"2");
  EXPECT_EQ(panel().statusLine.text(), kPreviousTitleRead);
  // The dwell ticks still come from the confirmed 2 s.
  EXPECT_EQ(shot().dwellTicks, 200);
  wait(10);
  EXPECT_EQ(shot().maxKeyCode, 51);

  // Showing it later keeps what it holds: the load step does not run again.
  hidden->typeText("Text1", u"77");
  hidden->typeText("Text6", u"5");
  // Counts label changes so that showing the window can be seen to rewrite none of them.
  const std::size_t labelChanges = labels.changes.size();
  // Showing it reuses the same hidden instance rather than making a new one.
  ASSERT_TRUE(panel().fire(WindowEvent::Click, "Image5"));
  EXPECT_EQ(program.get<CalibrationWindow>(), hidden);
  EXPECT_TRUE(hidden->visible());
  EXPECT_EQ(panel().settingsButton.tooltip(), u"正在设置");
  EXPECT_EQ(hidden->topField.text(), u"77");
  EXPECT_EQ(hidden->dwellField.text(), u"5");
  EXPECT_EQ(panel().statusLine.text(), kPreviousTitleRead);
  EXPECT_EQ(labels.changes.size(), labelChanges);
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
}  // namespace caromin::testing
