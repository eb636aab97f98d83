// The save-record dialog, opened from the calibration window: which slot and title it
// accepts, what it writes into the data file, and how it ends.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data_file_bytes.h"
#include "platform/text.h"
#include "program_fixture.h"
#include "settings/calibration_derivation.h"
#include "settings/calibration_window.h"
#include "settings/save_record_dialog.h"

namespace caromin::testing {
namespace {

namespace fs = std::filesystem;

// The one message for Command1 while any of the five table fields (Text1 to Text5) is empty; the
// dwell field never triggers it.
constexpr std::u16string_view kCannotSave =
    u"不能保存设置,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!";
// Shown when the dialog is confirmed with an empty slot field.
constexpr std::u16string_view kSlotEmpty = u"记录不能为空!";
// Shown for any slot text that is not a usable number: "0", a letter, "-", a blank, even a
// full-width digit.
constexpr std::u16string_view kNotANumber = u"输入一个数!";
// Shown once when a save finds no data file and makes one, including when the DataFiles folder
// itself is missing.
constexpr std::u16string_view kFileCreated =
    u"未找到存放设置的数据文件,\n\r程序已新建一个空文档来保存现在的记录!";
/// "中式八球台" in code page 936.
const Bytes kFiveCharacters = {0xD6, 0xD0, 0xCA, 0xBD, 0xB0, 0xCB, 0xC7, 0xF2, 0xCC, 0xA8};

// Copies count bytes from offset from; from + count must not pass the end. Records are 38 bytes,
// so slot n starts at (n - 1) × 38: slice(data, 76, 38) is slot 3.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Each test starts with the program running and the calibration window open with 150, 450, 100,
// 700, 24 and dwell 3 typed but not confirmed.
class SaveRecordTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The program must be started first: opening the calibration window clicks the panel's Image5.
    start();
    CalibrationWindow& form = openCalibration();
    fill({u"150", u"450", u"100", u"700", u"24"});
    // Typed on its own because fill leaves the dwell field alone.
    form.typeText("Text6", u"3");
  }

  // Dereferenced unchecked: call it only while the calibration window is loaded.
  CalibrationWindow& calibration() { return *program.get<CalibrationWindow>(); }
  // nullptr once the dialog is unloaded, which is how the tests tell that a save or a cancel
  // closed it.
  SaveRecordDialog* dialog() { return program.get<SaveRecordDialog>(); }

  void fill(const std::array<std::u16string, 5>& texts) {
    // The five texts go in order to top, bottom, left, right and diameter (Text1 to Text5).
    fillCalibration(calibration(), texts[0], texts[1], texts[2], texts[3], texts[4]);
  }

  /// Presses "保存当前设置" and returns the dialog it opened, or nullptr.
  SaveRecordDialog* openDialog() {
    calibration().fire(WindowEvent::Click, "Command1");
    return dialog();
  }

  /// Types slot and title into the dialog and presses its "确定".
  void save(const std::u16string& slot, const std::u16string& title) {
    // A failed assertion here returns only from save; the calling test carries on and fails on its
    // own later checks.
    SaveRecordDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    d->typeText("Text1", slot);
    d->typeText("Text2", title);
    d->fire(WindowEvent::Click, "Command1");
  }

  // Overwrites Data.dat with exactly these bytes; an empty Bytes makes an empty but present file.
  void writeData(const Bytes& bytes) { ASSERT_TRUE(writeFileBytes(dataFile(), bytes)); }
  Bytes readData() const { return readFileBytes(dataFile()); }

  /// Neither the calibration window nor the published table changed.
  void expectCalibrationUntouched() {
    ASSERT_NE(program.get<CalibrationWindow>(), nullptr);
    EXPECT_TRUE(calibration().visible());
    EXPECT_EQ(calibration().topField.text(), u"150");
    EXPECT_EQ(calibration().diameterField.text(), u"24");
    EXPECT_EQ(calibration().dwellField.text(), u"3");
    // Diameter 0 and dwell 1 are the table before any confirm: saving a record must never publish
    // the typed fields.
    EXPECT_EQ(table().ballDiameter, 0);
    EXPECT_EQ(table().dwellSeconds, 1);
  }
};

TEST_F(SaveRecordTest, SaveCurrentNeedsAllFiveTableFields) {
  // Each field is blanked alone and then restored, so every press sees exactly one empty field.
  const char* names[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::u16string kept = calibration().control(name)->text();
    calibration().typeText(name, u"");
    // Cleared before each press so the comparison sees only this press's messages.
    desktop.messages.clear();
    calibration().fire(WindowEvent::Click, "Command1");
    EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(kCannotSave)});
    EXPECT_EQ(dialog(), nullptr);
    calibration().typeText(name, kept);
  }
  // The dwell field is not among them.
  calibration().typeText("Text6", u"");
  desktop.messages.clear();
  calibration().fire(WindowEvent::Click, "Command1");
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_NE(dialog(), nullptr);
}

// Where it opens on screens of several sizes: the centring table of window_drag_test.cpp.
TEST_F(SaveRecordTest, DialogOpensWithEmptyFields) {
  SaveRecordDialog* opened = openDialog();
  ASSERT_NE(opened, nullptr);
  SaveRecordDialog& d = *opened;
  EXPECT_TRUE(d.visible());
  EXPECT_TRUE(d.framed());
  EXPECT_EQ(d.caption(), u"Caromin 保存设置");
  EXPECT_EQ(d.slotField.text(), u"");
  EXPECT_EQ(d.titleField.text(), u"");
  // The slot field takes the focus, and the dialog becomes the active window.
  EXPECT_EQ(d.focusedControl(), "Text1");
  EXPECT_EQ(program.activeWindow(), &d);
  // One character of slot, 24 of title, as typed.
  d.typeText("Text1", u"12");
  // The slot field holds one character, so "12" keeps only "1"; the title stops at 24 of 30.
  EXPECT_EQ(d.slotField.text(), u"1");
  d.typeText("Text2", std::u16string(30, u'x'));
  EXPECT_EQ(d.titleField.text(), std::u16string(24, u'x'));
  // Command2 cancels and unloads the dialog.
  d.fire(WindowEvent::Click, "Command2");
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(SaveRecordTest, RefusedSlotFieldKeepsTheDialogOpen) {
  struct Case {
    std::u16string slot;
    std::u16string_view message;
  };
  // Each refused slot shows its one message; the full-width "１" is refused like a letter.
  const Case cases[] = {
      {u"", kSlotEmpty},   {u"0", kNotANumber}, {u"a", kNotANumber},
      {u"-", kNotANumber}, {u" ", kNotANumber}, {u"１", kNotANumber},
  };
  // Runs first with no data file and then with nine slots, so a refusal is shown to neither create
  // nor change the file.
  for (bool filePresent : {false, true}) {
    if (filePresent) writeData(slots(9));
    for (const Case& c : cases) {
      SCOPED_TRACE(utf16ToUtf8(c.slot) + (filePresent ? " with file" : " without file"));
      SaveRecordDialog* opened = openDialog();
      ASSERT_NE(opened, nullptr);
      SaveRecordDialog& d = *opened;
      d.typeText("Text1", c.slot);
      d.typeText("Text2", u"台球桌");
      desktop.messages.clear();
      d.fire(WindowEvent::Click, "Command1");
      EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(c.message)});
      ASSERT_EQ(dialog(), &d);
      EXPECT_TRUE(d.visible());
      // A refused slot is cleared for retyping while the title stays as typed.
      EXPECT_EQ(d.slotField.text(), u"");
      EXPECT_EQ(d.titleField.text(), u"台球桌");
      if (filePresent) {
        EXPECT_EQ(readData(), slots(9));
      } else {
        EXPECT_FALSE(fs::exists(dataFile()));
      }
      expectCalibrationUntouched();
    }
  }
}

TEST_F(SaveRecordTest, TitleTheDataFileCannotHoldIsSentBackForEditing) {
  // Stored in code page 936, these characters would come back as "?": the dialog names them
  // and stays open with the title as typed, so that the user can change it.
  struct Case {
    std::u16string title;
    std::u16string_view message;
  };
  // The message names the run of characters that cannot be stored: the whole Arabic word, and for
  // the Korean case only "당구", not the blank or "Table" after it.
  const Case cases[] = {
      {u"Pool™", u"标题中的字符\"™\"无法存入数据文件,\n\r请修改标题!"},
      {u"我的😀球桌😀", u"标题中的字符\"😀\"无法存入数据文件,\n\r请修改标题!"},
      {u"طاولة", u"标题中的字符\"طاولة\"无法存入数据文件,\n\r请修改标题!"},
      {u"당구 Table", u"标题中的字符\"당구\"无法存入数据文件,\n\r请修改标题!"},
  };
  for (const bool filePresent : {false, true}) {
    if (filePresent) writeData(slots(9));
    for (const Case& c : cases) {
      SCOPED_TRACE(utf16ToUtf8(c.title) + (filePresent ? " with file" : " without file"));
      desktop.messages.clear();
      save(u"3", c.title);
      EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(c.message)});
      ASSERT_NE(dialog(), nullptr);
      EXPECT_EQ(dialog()->slotField.text(), u"3");
      EXPECT_EQ(dialog()->titleField.text(), c.title);
      // Focus moves to the title field, the one the user has to change.
      EXPECT_EQ(dialog()->focusedControl(), "Text2");
      if (filePresent) {
        EXPECT_EQ(readData(), slots(9));
      } else {
        EXPECT_FALSE(fs::exists(dataFile()));
      }
      expectCalibrationUntouched();
      // Cancelled so that the next case opens a fresh dialog.
      dialog()->fire(WindowEvent::Click, "Command2");
    }
  }

  // Edited, the title is stored as it reads now; a question mark the user typed is his own.
  desktop.messages.clear();
  save(u"3", u"Pool?");
  ASSERT_EQ(dialog(), nullptr);
  EXPECT_TRUE(desktop.messages.empty());
  // Slot 3 lies at offset 76; a typed "?" is plain ASCII and passes.
  EXPECT_EQ(slice(readData(), 76, 38), recordBytes(3, ascii("Pool?"), 150, 450, 100, 700, 24, 0));
}

TEST_F(SaveRecordTest, SavingIntoAMissingFileCreatesIt) {
  for (bool folderPresent : {true, false}) {
    SCOPED_TRACE(folderPresent ? "folder present" : "folder missing");
    // The folder is removed each pass and made again only for the first pass, so the second pass
    // saves with no DataFiles folder.
    fs::remove_all(directory.path() / "DataFiles");
    if (folderPresent) fs::create_directory(directory.path() / "DataFiles");
    desktop.messages.clear();

    save(u"5", u"");
    EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(kFileCreated)});
    EXPECT_EQ(dialog(), nullptr);
    const Bytes data = readData();
    // Slot 5 needs 5 × 38 = 190 bytes: the new file is grown just far enough to hold it.
    ASSERT_EQ(data.size(), 190u);
    // Slots 1 to 4, never written, are all zero bytes.
    EXPECT_EQ(slice(data, 0, 152), Bytes(152, 0));
    EXPECT_EQ(slice(data, 152, 38), recordBytes(5, {}, 150, 450, 100, 700, 24, 0));
    expectCalibrationUntouched();
  }
}

TEST_F(SaveRecordTest, TitleIsStoredInCodePage936PaddedWithBlanks) {
  struct Case {
    std::u16string title;
    bool ticked;
    Bytes stored;
  };
  const Case cases[] = {
      {u"中式八球台", false, recordBytes(3, kFiveCharacters, 150, 450, 100, 700, 24, 0)},
      {u"", true, recordBytes(3, {}, 150, 450, 100, 700, 24, -1)},
      {u"Table A", false, recordBytes(3, ascii("Table A"), 150, 450, 100, 700, 24, 0)},
      {u"abcdefghijklmnopqrstuvwx", true,
       recordBytes(3, ascii("abcdefghijklmnopqrstuvwx"), 150, 450, 100, 700, 24, -1)},
  };
  // An empty but present file: the save grows it and shows no "file created" message.
  writeData({});
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.title));
    // Check1 toggles on each click, so it is clicked only when its state differs from the case;
    // ticked stores -1 in the record's last field, unticked 0.
    if (calibration().warnCheck.checked() != c.ticked)
      calibration().fire(WindowEvent::Click, "Check1");
    save(u"3", c.title);
    ASSERT_EQ(dialog(), nullptr);
    const Bytes data = readData();
    // 114 = 3 × 38: the file grows only up to slot 3, and each case overwrites that same slot.
    ASSERT_EQ(data.size(), 114u);
    EXPECT_EQ(slice(data, 0, 76), Bytes(76, 0));
    EXPECT_EQ(slice(data, 76, 38), c.stored);
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(SaveRecordTest, FieldTextsAreStoredAsWholeNumbersOrRefused) {
  struct Case {
    const char* field;
    std::u16string text;
    std::optional<int> stored;  // nullopt: refused
  };
  // Texts are rounded to whole numbers with ties going to the even neighbour (12.5 to 12, 13.5 to
  // 14, .5 to 0); outer blanks pass, an inner blank does not, and 1e3 and 9999 pass while 1e5 and
  // -1e9 are refused.
  const Case cases[] = {
      {"Text1", u"12.5", 12},
      {"Text2", u"13.5", 14},
      {"Text3", u"-3", -3},
      {"Text4", u"0", 0},
      {"Text5", u"-9", -9},
      {"Text1", u"1e3", 1000},
      {"Text2", u" 7 ", 7},
      {"Text5", u".5", 0},
      {"Text3", u"9999", 9999},
      {"Text1", u"12a", std::nullopt},
      {"Text2", u"1e5", std::nullopt},
      {"Text3", u"-1e9", std::nullopt},
      {"Text4", u"abc", std::nullopt},
      {"Text5", u"-", std::nullopt},
      {"Text4", u"1 2", std::nullopt},
  };
  // Nine slots make 342 bytes, so saving slot 2 never changes the file's size.
  const Bytes before = slots(9);
  writeData(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + utf16ToUtf8(c.text));
    // Refilled each case so that only the field under test differs from the defaults.
    fill({u"150", u"450", u"100", u"700", u"24"});
    calibration().typeText(c.field, c.text);
    std::array<int, 5> values = {150, 450, 100, 700, 24};
    const std::string_view field = c.field;
    // The field's last digit picks the value: "Text4" gives '4' - '1' = 3, values[3].
    const auto index = static_cast<std::size_t>(field.back() - '1');
    if (c.stored) values[index] = *c.stored;

    // Read just before the save, so a refusal is checked against the file as the earlier cases
    // left it, slot 2 included.
    const Bytes prior = readData();
    desktop.messages.clear();
    save(u"2", u"x");
    const Bytes data = readData();
    if (c.stored) {
      EXPECT_TRUE(desktop.messages.empty());
      EXPECT_EQ(dialog(), nullptr);
      // Slot 2 lies at offset 38.
      EXPECT_EQ(slice(data, 38, 38), recordBytes(2, ascii("x"), values[0], values[1], values[2],
                                                 values[3], values[4], 0));
    } else {
      // A refused field shows the calibration window's own invalid-input message, and the dialog
      // stays open with both texts.
      EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(
                                      textIn(Language::Chinese, kCalibrationInvalidMessage))});
      ASSERT_NE(dialog(), nullptr);
      EXPECT_EQ(dialog()->slotField.text(), u"2");
      EXPECT_EQ(dialog()->titleField.text(), u"x");
      EXPECT_EQ(data, prior);
      // Cancelled so the next case opens the dialog afresh.
      dialog()->fire(WindowEvent::Click, "Command2");
    }
    ASSERT_EQ(data.size(), before.size());
    // Slot 1 and slots 3 to 9 (76 + 266 = 342) stay exactly as written.
    EXPECT_EQ(slice(data, 0, 38), slice(before, 0, 38));
    EXPECT_EQ(slice(data, 76, 266), slice(before, 76, 266));
  }
  EXPECT_EQ(table().ballDiameter, 0);
}

// The fields are checked when the dialog is confirmed, not when it opens, so emptying one after
// opening still refuses the save.
TEST_F(SaveRecordTest, FieldEmptiedWhileTheDialogIsOpenIsRefused) {
  writeData({});
  SaveRecordDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  d->typeText("Text1", u"2");
  calibration().typeText("Text3", u"");
  d->fire(WindowEvent::Click, "Command1");
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(
                                  textIn(Language::Chinese, kCalibrationInvalidMessage))});
  EXPECT_EQ(dialog(), d);
  // The empty file stays empty: nothing is written for a refused save.
  EXPECT_TRUE(readData().empty());
}

// The fields are checked before the file is looked for: a refused save makes neither the DataFiles
// folder nor the file.
TEST_F(SaveRecordTest, RefusedFieldDoesNotCreateTheFile) {
  fs::remove_all(directory.path() / "DataFiles");
  calibration().typeText("Text1", u"12a");
  save(u"4", u"");
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{std::u16string(
                                  textIn(Language::Chinese, kCalibrationInvalidMessage))});
  EXPECT_NE(dialog(), nullptr);
  EXPECT_FALSE(fs::exists(directory.path() / "DataFiles"));
}

TEST_F(SaveRecordTest, SavingASlotAgainReplacesOnlyThatSlot) {
  Bytes before = slots(10);
  writeData(before);
  save(u"3", u"first");
  // New fields and a ticked box between the two saves, so the second record differs from the first
  // in every field.
  fill({u"1", u"2", u"3", u"4", u"5"});
  calibration().fire(WindowEvent::Click, "Check1");
  save(u"3", u"second");

  const Bytes data = readData();
  // 380 = 10 × 38: replacing slot 3 leaves the size unchanged.
  ASSERT_EQ(data.size(), 380u);
  EXPECT_EQ(slice(data, 76, 38), recordBytes(3, ascii("second"), 1, 2, 3, 4, 5, -1));
  EXPECT_EQ(slice(data, 0, 76), slice(before, 0, 76));
  EXPECT_EQ(slice(data, 114, 266), slice(before, 114, 266));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(SaveRecordTest, BytesThatAreNoRecordAreKeptAndToldOncePerStateOfTheFile) {
  // Ten slots and a tail another program left: every save keeps it, the first one says so.
  const std::u16string told =
      u"数据文件末尾有不属于任何记录的字节,已原样保留!\n\r" + utf8ToUtf16(dataFile().string());
  const Bytes tail = ascii("torn!");
  Bytes before = slots(10);
  before.insert(before.end(), tail.begin(), tail.end());
  writeData(before);

  save(u"3", u"first");
  // The tail message is informational: the save still succeeds and the dialog closes.
  EXPECT_EQ(dialog(), nullptr) << "the record was stored: the dialog closes all the same";
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{told});
  const Bytes data = readData();
  EXPECT_EQ(slice(data, 76, 38), recordBytes(3, ascii("first"), 150, 450, 100, 700, 24, 0));
  // The five stray bytes stay after the ten records, at offset 380.
  EXPECT_EQ(slice(data, 380, 5), tail);

  // The same file again, by the dialog or by confirming (slot 10): nothing new to tell.
  save(u"4", u"second");
  // Confirming the calibration window writes the file as well, and also closes the window.
  calibration().fire(WindowEvent::Click, "Command2");
  // Still the one message from the first save: the file is unchanged since it was told.
  EXPECT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(slice(readData(), 380, 5), tail);

  // A file changed since: longer, or whole records, then the tail put back.
  const auto saveAgain = [this] {
    // Reopened because the confirm at 954 closed the calibration window.
    openCalibration();
    fill({u"150", u"450", u"100", u"700", u"24"});
    save(u"5", u"");
    ASSERT_EQ(dialog(), nullptr);
  };
  Bytes longer = slots(10);
  longer.insert(longer.end(), 39, 0x55);  // an eleventh record is no slot
  // 380 + 39 bytes: a file of another length counts as changed and is told again.
  writeData(longer);
  desktop.messages.clear();
  saveAgain();
  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{told});
  // Whole records and no tail: saved without a message, and this change of state lets the tail's
  // return be told again.
  writeData(slots(10));
  saveAgain();
  writeData(before);
  saveAgain();
  // Two messages in all: for the longer file and for the restored tail.
  EXPECT_EQ(desktop.messages, (std::vector<std::u16string>{told, told}));
}

TEST_F(SaveRecordTest, StoresTheFieldsAsTheyAreWhenConfirmed) {
  writeData({});
  SaveRecordDialog* opened = openDialog();
  ASSERT_NE(opened, nullptr);
  SaveRecordDialog& d = *opened;
  d.typeText("Text1", u"1");
  // Fields changed and the box ticked after the dialog opened: the record takes what they hold at
  // the confirm.
  fill({u"151", u"451", u"101", u"701", u"9"});
  calibration().fire(WindowEvent::Click, "Check1");
  d.fire(WindowEvent::Click, "Command1");
  EXPECT_EQ(dialog(), nullptr);
  // Slot 1 of an empty file: the whole file is that one record.
  EXPECT_EQ(readData(), recordBytes(1, {}, 151, 451, 101, 701, 9, -1));
}

TEST_F(SaveRecordTest, DialogCancelAndCloseWriteNothing) {
  struct Case {
    WindowEvent event;
    const char* control;
  };
  // The Close event fires with no control name.
  const Case cases[] = {{WindowEvent::Click, "Command2"}, {WindowEvent::Close, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    SaveRecordDialog* opened = openDialog();
    ASSERT_NE(opened, nullptr);
    SaveRecordDialog& d = *opened;
    d.typeText("Text1", u"4");
    d.typeText("Text2", u"t");
    // fire reports true when the window handled the event.
    ASSERT_TRUE(d.fire(c.event, c.control));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(fs::exists(dataFile()));
    expectCalibrationUntouched();
    // A new dialog starts empty.
    SaveRecordDialog* fresh = openDialog();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->slotField.text(), u"");
    fresh->fire(WindowEvent::Click, "Command2");
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(SaveRecordTest, ClosingTheCalibrationWindowClosesTheDialog) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  // The quit button comes last: it starts the program's exit.
  const Case cases[] = {
      {"cancel", [this] { calibration().fire(WindowEvent::Click, "Command3"); }},
      {"close image", [this] { calibration().fire(WindowEvent::Click, "Image1"); }},
      {"confirm", [this] { calibration().fire(WindowEvent::Click, "Command2"); }},
      {"settings button", [this] { panel().fire(WindowEvent::Click, "Image5"); }},
      {"help button", [this] { panel().fire(WindowEvent::Click, "Image2"); }},
      {"quit button", [this] { panel().fire(WindowEvent::Click, "Image6"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Help is unloaded before every case, so each one starts without the help window.
    program.unload(WindowId::Help);
    // Only the cases that unloaded the calibration window need it opened and filled again.
    if (program.get<CalibrationWindow>() == nullptr) {
      openCalibration();
      fill({u"150", u"450", u"100", u"700", u"24"});
    }
    SaveRecordDialog* opened = openDialog();
    ASSERT_NE(opened, nullptr);
    SaveRecordDialog& d = *opened;
    d.typeText("Text1", u"6");
    c.close();
    EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    // Once the calibration window is gone, the settings button's tooltip reads "设置" again.
    EXPECT_EQ(panel().settingsButton.tooltip(), u"设置");
    // Lets the next tick run before the next case opens the window again.
    wait(10);
  }
  EXPECT_FALSE(fs::exists(dataFile()));
}

TEST_F(SaveRecordTest, FailedWriteIsReportedAndKeepsTheDialog) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::string named;  // what the message must name
  };
  // A regular file, so that a program folder under it can never be made.
  const fs::path plain = directory.path() / "plain";
  const Case cases[] = {
      {"Data.dat is a folder", [this] { fs::create_directory(dataFile()); }, "Data.dat"},
      {"DataFiles is a file",
       [this] {
         fs::remove_all(directory.path() / "DataFiles");
         std::ofstream(directory.path() / "DataFiles") << "x";
       },
       "DataFiles"},
      {"program folder under a file",
       [this, plain] {
         std::ofstream(plain) << "x";
         // The program's directory now lies beneath a file, so DataFiles cannot be created there.
         desktop.directory = plain / "program";
       },
       "DataFiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    desktop.messages.clear();
    save(u"5", u"t");
    // Exactly one message, starting with "错误!" and naming the path part that blocked the write.
    ASSERT_EQ(desktop.messages.size(), 1u);
    const std::string message = utf16ToUtf8(desktop.messages.front());
    EXPECT_EQ(message.rfind("错误!", 0), 0u) << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->slotField.text(), u"5");
    EXPECT_EQ(dialog()->titleField.text(), u"t");
    // No regular Data.dat appears, and the dialog keeps both texts for another try.
    EXPECT_FALSE(fs::is_regular_file(dataFile()));
    expectCalibrationUntouched();
    dialog()->fire(WindowEvent::Click, "Command2");
  }
}

TEST_F(SaveRecordTest, WriteThatCannotGrowTheFileLeavesTheOtherSlots) {
  const Bytes before = slots(2);
  writeData(before);
  {
    // Caps file growth at the current 76 bytes for this scope only; where the system has no such
    // limit, the test is skipped.
    FileSizeLimit limit(before.size());
    if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
    // Slot 5 needs 190 bytes, so the write cannot grow the file.
    save(u"5", u"t");
  }
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string message = utf16ToUtf8(desktop.messages.front());
  EXPECT_NE(message.find("Data.dat"), std::string::npos) << message;
  ASSERT_NE(dialog(), nullptr);
  // The failed write leaves both existing slots byte for byte.
  EXPECT_EQ(readData(), before);

  // With room again the same dialog stores the record.
  dialog()->fire(WindowEvent::Click, "Command1");
  EXPECT_EQ(dialog(), nullptr);
  const Bytes data = readData();
  ASSERT_EQ(data.size(), 190u);
  EXPECT_EQ(slice(data, 0, 76), before);
  // Slots 3 and 4 are filled with zero bytes to reach slot 5.
  EXPECT_EQ(slice(data, 76, 76), Bytes(76, 0));
  EXPECT_EQ(slice(data, 152, 38), recordBytes(5, ascii("t"), 150, 450, 100, 700, 24, 0));
}

TEST_F(SaveRecordTest, ListedTitlesStayUntilTheWindowIsOpenedAgain) {
  writeData(slots(9));
  // Command4 lists the file's records in recordList, one item per slot.
  ASSERT_TRUE(calibration().fire(WindowEvent::Click, "Command4"));
  ASSERT_EQ(calibration().recordList.items().size(), 9u);
  const std::u16string old = calibration().recordList.items()[2].text;
  // An item is the slot, a dot and the title's 24 stored bytes: "S3" takes 2 bytes, leaving 22
  // blanks.
  EXPECT_EQ(old, u"3.S3" + std::u16string(22, u' '));

  save(u"3", u"新的");
  // A save does not refresh the list; it keeps the titles it read.
  EXPECT_EQ(calibration().recordList.items()[2].text, old);

  calibration().fire(WindowEvent::Click, "Command3");
  CalibrationWindow& again = openCalibration();
  ASSERT_TRUE(again.fire(WindowEvent::Click, "Command4"));
  // "新的" is 4 bytes in code page 936, so 20 blanks fill the 24.
  EXPECT_EQ(again.recordList.items()[2].text, u"3.新的" + std::u16string(20, u' '));
  // Selecting it loads what the dialog stored.
  ASSERT_TRUE(again.selectItem("List1", 2));
  EXPECT_EQ(again.topField.text(), u"150");
  EXPECT_EQ(again.rightField.text(), u"700");
}

}  // namespace
}  // namespace caromin::testing
