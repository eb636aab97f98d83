#pragma once
/// The drivers behind Caromin's fuzz targets, shared with the core test that replays every
/// input in fuzz/corpus (tests/core/fuzz_regression_test.cpp). Each driver runs one input on a
/// fresh program on the fake desktop and returns the first expectation it saw broken, or
/// nothing. Crashes, memory errors and undefined behaviour are left to the sanitizers.
///
/// Header only, so that the core tests need nothing but this include to use them.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "panel/main_panel.h"
#include "platform/fake/drawn_balls.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "program/program.h"
#include "settings/calibration_derivation.h"
#include "settings/calibration_window.h"
#include "settings/data_file.h"
#include "settings/exact_table_file.h"
#include "settings/save_record_dialog.h"
#include "settings/settings_record.h"
#include "shot/ball_finder.h"

namespace caromin::fuzz {

/// What a driver saw go wrong: the first broken expectation, or nothing.
using Finding = std::optional<std::string>;
using Bytes = std::span<const std::uint8_t>;

/// Keeps the first broken expectation of a run.
class Expectations {
 public:
  void expect(bool holds, std::string_view what) {
    if (!holds && !first_) first_ = std::string(what);
  }
  const Finding& first() const { return first_; }

 private:
  Finding first_;
};

/// Takes numbers and texts off the front of an input; past its end everything reads as zero,
/// so any input, however short, is a complete run.
class InputReader {
 public:
  explicit InputReader(Bytes data) : data_(data) {}

  bool done() const { return position_ >= data_.size(); }

  std::uint8_t byte() { return done() ? 0 : data_[position_++]; }
  std::uint16_t u16() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  std::int32_t i32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
      value |= static_cast<std::uint32_t>(byte()) << shift;
    return static_cast<std::int32_t>(value);
  }
  /// A number in 0..count-1 (count > 0).
  int pick(int count) { return byte() % count; }

  /// A UTF-16 text: a length byte (taken modulo maxUnits + 1), then that many little-endian
  /// code units.
  std::u16string text(std::size_t maxUnits) {
    const std::size_t length = byte() % (maxUnits + 1);
    std::u16string out;
    for (std::size_t i = 0; i < length && !done(); ++i) out += static_cast<char16_t>(u16());
    return out;
  }

 private:
  Bytes data_;
  std::size_t position_ = 0;
};

/// Every pair of bytes as one little-endian UTF-16 code unit; an odd last byte is dropped.
inline std::u16string utf16Units(Bytes data) {
  std::u16string out;
  out.reserve(data.size() / 2);
  for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    out += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  return out;
}

/// The program directory of every run in this process: made once, in memory where the system
/// allows (the file code runs all the same on real files), removed again at exit.
class ProgramDirectory {
 public:
  const std::filesystem::path& path() const { return directory_.path(); }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const std::filesystem::path& dataPath() const { return dataPath_; }

 private:
  TempDirectory directory_{"caromin-fuzz-", TempBacking::MemoryIfAvailable};
  std::filesystem::path dataFolder_ = directory_.path() / "DataFiles";
  std::filesystem::path dataPath_ = dataFolder_ / "Data.dat";
};

inline const ProgramDirectory& programDirectory() {
  static const ProgramDirectory directory;
  return directory;
}

/// A whole file, or as much of it as can be read. Unbuffered: a stream's buffer would be a
/// fresh 8 KiB for the sanitizer to fill and check on every call, for files of a few hundred
/// bytes.
inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> out;
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (file == nullptr) return out;
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::array<std::uint8_t, 4096> chunk;
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
  std::fclose(file);
  return out;
}

inline void writeFile(const std::filesystem::path& path, Bytes bytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) return;
  std::setvbuf(file, nullptr, _IONBF, 0);
  // An empty input may come without any storage at all, which fwrite must not be given.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

/// Leaves the DataFiles folder empty and as made anew, the data file removed first. Removing the
/// folder itself then succeeds exactly when nothing else is in it, which spares listing it;
/// anything a run left behind (a directory in place of the file, a stray file) is cleared out
/// the long way.
inline void emptyDataFolder() {
  namespace fs = std::filesystem;
  const ProgramDirectory& directory = programDirectory();
  std::error_code error;
  fs::remove(directory.dataPath(), error);
  if (error || (!fs::remove(directory.dataFolder(), error) && error))
    fs::remove_all(directory.dataFolder(), error);
  fs::create_directory(directory.dataFolder(), error);
}

/// What a run finds at the data file's place besides an ordinary file or nothing: things a user
/// or another program may have left there.
enum class Place {
  Usual,       // the data file as given, or none
  Pipe,        // a named pipe: opening it to read would wait for a writer for ever
  Folder,      // a folder named Data.dat
  DeviceLink,  // Data.dat a link to /dev/null
  Huge,        // the data file, followed by holes to one record past the longest accepted
  Leftovers,   // beside the data file, a temporary file a killed save left and one not ours
};
constexpr int kPlaceCount = 6;

/// The temporary files of the Leftovers place: one of the program's own naming, one that only
/// looks like it (a "g" among the hexadecimal digits: a name in capitals would be the same
/// file on a file system that ignores case).
inline std::filesystem::path leftoverOfOurs() {
  return programDirectory().dataFolder() / "Data.dat.0123456789abcdef.tmp";
}
inline std::filesystem::path leftoverOfOthers() {
  return programDirectory().dataFolder() / "Data.dat.0123456789abcdeg.tmp";
}

/// A program on the fake desktop with the screen 1024 x 768 pixels, the pointer at the top
/// left, an empty DataFiles folder and, when given, these bytes as the data file; `place`
/// puts something else there or beside it.
class Run final : public WindowObserver {
 public:
  explicit Run(std::optional<Bytes> dataFile = std::nullopt, Place place = Place::Usual)
      : place_(place) {
    namespace fs = std::filesystem;
    emptyDataFolder();
    std::error_code error;
    switch (place) {
      case Place::Pipe:
#if !defined(_WIN32)
        ::mkfifo(dataPath().c_str(), 0666);
#endif
        return;
      case Place::Folder:
        fs::create_directory(dataPath(), error);
        return;
      case Place::DeviceLink:
        fs::create_symlink("/dev/null", dataPath(), error);
        return;
      case Place::Huge:
        writeFile(dataPath(), dataFile.value_or(Bytes{}));
        fs::resize_file(dataPath(), kLargestDataFile + kRecordSize, error);
        return;
      case Place::Leftovers:
        writeFile(leftoverOfOurs(), {});
        writeFile(leftoverOfOthers(), {});
        break;
      case Place::Usual:
        break;
    }
    if (dataFile) writeFile(dataPath(), *dataFile);
  }

  Place place() const {
    return place_;
  }

  static const std::filesystem::path& dataFolder() {
    return programDirectory().dataFolder();
  }
  static const std::filesystem::path& dataPath() {
    return programDirectory().dataPath();
  }

  MainPanel& panel() {
    return program.mainPanel();
  }
  /// The calibration window when it is open, else nullptr.
  CalibrationWindow* calibration() const {
    CalibrationWindow* form = program.get<CalibrationWindow>();
    return form != nullptr && form->visible() ? form : nullptr;
  }
  /// The save dialog when it is open, else nullptr.
  SaveRecordDialog* saveDialog() const {
    SaveRecordDialog* form = program.get<SaveRecordDialog>();
    return form != nullptr && form->visible() ? form : nullptr;
  }
  /// Opens the calibration window with the panel's settings button, unless it is open.
  CalibrationWindow* openCalibration() {
    if (calibration() == nullptr && !program.ended()) panel().fire(WindowEvent::Click, "Image5");
    return calibration();
  }

  FakeDesktop desktop{programDirectory().path()};
  Program program{desktop, *this};

 private:
  Place place_;
};

/// The message that refuses what stands at the data file's place, if anything must be
/// refused now: not an ordinary file, or far too long. Written out here, not taken from the
/// program.
inline std::optional<std::u16string> refusalExpected() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(Run::dataPath(), error);
  const std::u16string where = utf8ToUtf16(Run::dataPath().string());
  if (fs::exists(status) && !fs::is_regular_file(status))
    return u"错误!数据文件不是普通文件,无法使用!\n\r" + where;
  if (fs::is_regular_file(status) && fs::file_size(Run::dataPath(), error) > 16 * 1024 * 1024)
    return u"错误!数据文件大于16MB,可能已损坏!\n\r" + where;
  return std::nullopt;
}

/// What stands at the data file's place, in as much as a refused write must leave it as it was.
struct PlaceState {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  bool link = false;
  std::uintmax_t size = 0;
  friend bool operator==(const PlaceState&, const PlaceState&) = default;
};
inline PlaceState placeState() {
  namespace fs = std::filesystem;
  std::error_code error;
  PlaceState state;
  state.type = fs::status(Run::dataPath(), error).type();
  state.link = fs::is_symlink(fs::symlink_status(Run::dataPath(), error));
  if (state.type == fs::file_type::regular) state.size = fs::file_size(Run::dataPath(), error);
  return state;
}

/// After a write that went through: a temporary file a killed save left is gone, the one that
/// only looks like it stays.
inline void checkLeftovers(const Run& run, Expectations& e) {
  if (run.place() != Place::Leftovers) return;
  std::error_code error;
  e.expect(!std::filesystem::exists(leftoverOfOurs(), error),
           "a write removes the temporary files killed saves left");
  e.expect(std::filesystem::exists(leftoverOfOthers(), error),
           "a write leaves files that only look like its temporary ones");
}

/// The six calibration fields in order.
inline std::array<Control*, 6> calibrationFields(CalibrationWindow& form) {
  return {&form.topField,   &form.bottomField,   &form.leftField,
          &form.rightField, &form.diameterField, &form.dwellField};
}

/// Puts `text` into a field, typed (cut to the field's limit) or set as the program itself
/// does (the pointer poll writes coordinates longer than the limit).
inline void putText(Window& window, Control& field, std::u16string text, bool typed) {
  if (typed)
    window.typeText(field.name(), std::move(text));
  else
    field.setText(std::move(text));
}

/// Confirms the calibration window and checks the outcome against the derivation's contract:
/// refused with its message and the window still open, or accepted with the table published,
/// the window closed and, when the data file exists, the fields stored in slot 10.
inline void confirmAndCheck(Run& run, Expectations& e) {
  CalibrationWindow* form = run.calibration();
  if (form == nullptr) return;
  std::array<std::u16string, 6> texts;
  const auto fields = calibrationFields(*form);
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = fields[i]->text();
  const bool warn = form->warnCheck.checked();
  const std::optional<std::u16string> refusal = refusalExpected();
  const PlaceState placeBefore = placeState();
  const bool fileExisted = !refusal && std::filesystem::is_regular_file(Run::dataPath());
  const std::vector<std::uint8_t> before =
      fileExisted ? fileBytes(Run::dataPath()) : std::vector<std::uint8_t>{};
  const std::size_t messages = run.desktop.messages.size();
  // Bytes after slot 10 stay, and the first store that keeps them (per state of the file) says
  // so in one notice.
  const bool strayTold = fileExisted && before.size() > kSlotCount * kRecordSize &&
                         run.program.state().strayBytesToldAtLength != before.size();

  const CalibrationResult expected =
      deriveCalibration({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]});
  form->fire(WindowEvent::Click, "Command2");

  if (const auto* refused = std::get_if<CalibrationRejection>(&expected)) {
    const bool anyEmpty = std::any_of(texts.begin(), texts.begin() + 5,
                                      [](const std::u16string& t) { return t.empty(); });
    e.expect(anyEmpty == (refused->kind == CalibrationRejection::Kind::Incomplete),
             "refused as incomplete exactly when a table field is empty");
    e.expect(run.calibration() == form, "a refused calibration leaves the window open");
    e.expect(run.desktop.messages.size() == messages + 1 &&
                 run.desktop.messages.back() == textIn(Language::Chinese, refused->message),
             "a refused calibration shows its one message");
    return;
  }
  const DerivedCalibration& d = std::get<DerivedCalibration>(expected);
  for (std::size_t i = 0; i < 5; ++i) {
    e.expect(leadingNumber(texts[i]) > 0, "an accepted table field begins with a positive number");
    e.expect(toInt16(texts[i]).has_value(), "an accepted table field is a 16-bit number");
  }
  e.expect(parseNumber(texts[5]).has_value(), "an accepted dwell field is wholly a number");
  e.expect(run.program.get<CalibrationWindow>() == nullptr,
           "an accepted calibration closes the window");
  const TableCalibration& t = run.program.state().calibration;
  e.expect(t == d.table && run.program.state().shot.dwellTicks == d.dwellTicks,
           "an accepted calibration publishes the derived table");
  if (refusal) {
    e.expect(run.desktop.messages.size() == messages + 1 && run.desktop.messages.back() == *refusal,
             "an accepted calibration that cannot be stored says why");
    e.expect(placeState() == placeBefore, "a refused store leaves the data file's place as it was");
    return;
  }
  e.expect(run.desktop.messages.size() == messages + (strayTold ? 1 : 0),
           "an accepted calibration is stored quietly, but for the one notice of bytes that "
           "are no record");
  if (strayTold && run.desktop.messages.size() == messages + 1)
    e.expect(
        run.desktop.messages.back().rfind(textIn(Language::Chinese, Text::StrayBytesKept), 0) == 0,
        "the notice of bytes that are no record says so");
  if (!fileExisted) {
    e.expect(!std::filesystem::exists(Run::dataPath()), "confirming never creates the data file");
    return;
  }
  // Slot 10 is rewritten; every other byte stays, and a shorter file grows to hold the slot.
  const std::vector<std::uint8_t> after = fileBytes(Run::dataPath());
  constexpr std::size_t kSlot10 = 9 * kRecordSize;
  e.expect(after.size() == std::max(before.size(), kSlot10 + kRecordSize),
           "confirming stores slot 10 and nothing more");
  if (after.size() < kSlot10 + kRecordSize) return;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool inSlot10 = i >= kSlot10 && i < kSlot10 + kRecordSize;
    const std::uint8_t old = i < before.size() ? before[i] : 0;
    if (!inSlot10 && after[i] != old) {
      e.expect(false, "confirming changes no byte outside slot 10");
      break;
    }
  }
  checkLeftovers(run, e);
  const auto stored =
      decodeRecord(std::span<const std::uint8_t, kRecordSize>(after.data() + kSlot10, kRecordSize));
  e.expect(stored.slot == 10 && stored.topY == toInt16(texts[0]).value_or(0) &&
               stored.bottomY == toInt16(texts[1]).value_or(0) &&
               stored.leftX == toInt16(texts[2]).value_or(0) &&
               stored.rightX == toInt16(texts[3]).value_or(0) &&
               stored.diameter == toInt16(texts[4]).value_or(0) && stored.warn == warn,
           "slot 10 holds the confirmed fields");
}

// ---------------------------------------------------------------------------------------------
// data_file: the input is the data file, read through the calibration window.

inline SettingsRecord recordAt(Bytes file, std::size_t offset) {
  return decodeRecord(
      std::span<const std::uint8_t, kRecordSize>(file.data() + offset, kRecordSize));
}

/// Opens the calibration window, lists the stored titles, loads every listed record and the
/// previous settings, then confirms what the fields hold. Each step is checked against the
/// bytes: titles and fields as the records hold them, a record cut short by the end of the
/// file refused with a message, the file unchanged by reading.
inline Finding runDataFile(Bytes file) {
  Expectations e;
  Run run(file);
  run.program.start();
  CalibrationWindow* form = run.openCalibration();
  e.expect(form != nullptr, "the settings button opens the calibration window");
  if (form == nullptr) return e.first();
  e.expect(form->previousButton.enabled(), "with a data file, the previous settings can be loaded");

  const std::size_t size = file.size();
  std::size_t messages = run.desktop.messages.size();
  form->fire(WindowEvent::Click, "Command4");
  e.expect(run.desktop.messages.size() == messages + (size % kRecordSize != 0 ? 1 : 0),
           "listing complains exactly when the file is not whole records");
  e.expect(form->recordList.items().size() == static_cast<std::size_t>(kTitledSlotCount),
           "listing shows the nine titled slots");
  e.expect(!form->importButton.enabled(), "listing is done once");
  for (std::size_t i = 0; i < form->recordList.items().size(); ++i) {
    const ListItem& item = form->recordList.items()[i];
    const std::size_t end = (i + 1) * kRecordSize;
    const std::u16string title = end <= size ? recordAt(file, i * kRecordSize).title : u"";
    e.expect(item.data == static_cast<int>(i + 1), "list item n loads slot n");
    e.expect(item.text == decimalText(static_cast<long long>(i + 1)) + u"." + title,
             "list item n shows slot n's title");
  }

  // Loads slot `slot` (by list item, or with the previous-settings button for slot 10) and
  // checks the fields against the bytes.
  const auto loadAndCheck = [&](int slot, const auto& load) {
    const std::size_t offset = static_cast<std::size_t>(slot - 1) * kRecordSize;
    std::array<std::u16string, 5> oldTexts;
    const auto fields = calibrationFields(*form);
    for (std::size_t f = 0; f < oldTexts.size(); ++f) oldTexts[f] = fields[f]->text();
    messages = run.desktop.messages.size();
    load();
    if (offset < size && offset + kRecordSize > size) {
      e.expect(run.desktop.messages.size() == messages + 1, "a cut-short record is refused");
      for (std::size_t f = 0; f < oldTexts.size(); ++f)
        e.expect(fields[f]->text() == oldTexts[f], "a refused record leaves the fields");
      return;
    }
    const SettingsRecord r = offset < size ? recordAt(file, offset) : SettingsRecord{};
    e.expect(run.desktop.messages.size() == messages, "a whole or absent record loads quietly");
    e.expect(form->topField.text() == decimalText(r.topY) &&
                 form->bottomField.text() == decimalText(r.bottomY) &&
                 form->leftField.text() == decimalText(r.leftX) &&
                 form->rightField.text() == decimalText(r.rightX) &&
                 form->diameterField.text() == decimalText(r.diameter) &&
                 form->warnCheck.checked() == r.warn,
             "loading a record fills the fields with its values");
    e.expect(run.panel().statusLine.text() == r.title, "loading a record shows its title");
  };
  for (int i = 0; i < static_cast<int>(form->recordList.items().size()); ++i)
    loadAndCheck(i + 1, [&] { form->selectItem("List1", i); });
  loadAndCheck(kSlotCount, [&] { form->fire(WindowEvent::Click, "Command5"); });

  const std::vector<std::uint8_t> now = fileBytes(Run::dataPath());
  e.expect(std::equal(now.begin(), now.end(), file.begin(), file.end()),
           "reading leaves the data file as it was");

  confirmAndCheck(run, e);
  run.desktop.clock.advance(100);  // the panel resets for the new table
  return e.first();
}

// ---------------------------------------------------------------------------------------------
// calibration_fields: arbitrary texts in the calibration window, then save and confirm.

/// The first byte says whether a data file exists at the start (bit 0: an empty one) and what
/// else stands at its place (bits 1 to 3, a Place; beyond the places, the usual). Then a
/// stream of steps on the calibration window: set or type one field, move the pointer and let
/// the window poll it, tick the warning box, save through the save dialog, confirm, cancel.
/// Every confirmation is checked against the derivation's contract, every save against the
/// record it stores. A run ends when the window closes; a window still open is confirmed.
inline Finding runCalibrationFields(Bytes input) {
  Expectations e;
  InputReader in(input);
  const std::uint8_t setup = in.byte();
  const bool withFile = (setup & 1) != 0;
  const int place = (setup >> 1) & 7;
  Run run(withFile ? std::optional<Bytes>(Bytes{}) : std::nullopt,
          place < kPlaceCount ? static_cast<Place>(place) : Place::Usual);
  run.program.start();
  run.openCalibration();

  while (!in.done() && run.calibration() != nullptr) {
    CalibrationWindow& form = *run.calibration();
    switch (in.pick(8)) {
      case 0:
      case 1: {  // a field's text
        const std::uint8_t how = in.byte();
        Control& field = *calibrationFields(form)[(how & 0x7F) % 6];
        putText(form, field, in.text(40), (how & 0x80) != 0);
        break;
      }
      case 2:  // the pointer anywhere
        run.desktop.pointer = {in.i32(), in.i32()};
        break;
      case 3:  // time for the window to poll the pointer
        run.desktop.clock.advance(1 + in.pick(64));
        break;
      case 4:
        form.fire(WindowEvent::Click, "Check1");
        break;
      case 5: {  // save the fields into a slot through the save dialog
        const std::uint8_t how = in.byte();
        std::u16string slot = in.text(4);
        std::u16string title = in.text(40);
        const std::size_t messages = run.desktop.messages.size();
        const bool fieldsFilled =
            !form.topField.text().empty() && !form.bottomField.text().empty() &&
            !form.leftField.text().empty() && !form.rightField.text().empty() &&
            !form.diameterField.text().empty();
        form.fire(WindowEvent::Click, "Command1");
        SaveRecordDialog* dialog = run.saveDialog();
        e.expect((dialog != nullptr) == fieldsFilled,
                 "the save dialog opens exactly when the five table fields are filled");
        if (dialog == nullptr) {
          e.expect(run.desktop.messages.size() == messages + 1, "an incomplete save says why");
          break;
        }
        putText(*dialog, dialog->slotField, std::move(slot), (how & 1) != 0);
        putText(*dialog, dialog->titleField, std::move(title), (how & 2) != 0);
        const std::u16string slotText = dialog->slotField.text();
        std::u16string titleText = dialog->titleField.text();
        const std::array<std::optional<i16>, 5> values = {
            toInt16(form.topField.text()), toInt16(form.bottomField.text()),
            toInt16(form.leftField.text()), toInt16(form.rightField.text()),
            toInt16(form.diameterField.text())};
        const bool warn = form.warnCheck.checked();
        const bool validSlot = slotText.size() == 1 && slotText[0] >= u'1' && slotText[0] <= u'9';
        const bool numbers = std::all_of(values.begin(), values.end(),
                                         [](const std::optional<i16>& v) { return v.has_value(); });
        const std::optional<std::u16string> refusal = refusalExpected();
        const PlaceState placeBefore = placeState();
        dialog->fire(WindowEvent::Click, "Command1");
        // A title the code page cannot hold comes back for editing; the user puts "?" where
        // the characters were and tries again.
        const bool titleStorable = titleCharactersLost(titleText).empty();
        if (validSlot && !titleStorable) {
          e.expect(run.saveDialog() == dialog && run.desktop.messages.size() == messages + 1 &&
                       run.desktop.messages.back().rfind(u"标题中的字符\"", 0) == 0,
                   "a title with characters the code page lacks is sent back with a message");
          titleText = decodeCp936(encodeCp936(titleText));
          dialog->typeText("Text2", titleText);
          titleText = dialog->titleField.text();
          e.expect(titleCharactersLost(titleText).empty(),
                   "a title that went through the code page has nothing more to lose");
          dialog->fire(WindowEvent::Click, "Command1");
        }
        const bool saved = run.saveDialog() == nullptr;
        const bool storable = validSlot && numbers && titleCharactersLost(titleText).empty();
        e.expect(saved == (storable && !refusal),
                 "the save dialog stores exactly a slot 1..9, a title the code page holds and "
                 "five 16-bit numbers, in a place that takes them");
        if (storable && refusal) {
          e.expect(run.desktop.messages.back() == *refusal,
                   "a save that cannot be stored says why");
          e.expect(placeState() == placeBefore, "a refused save leaves the data file's place");
        }
        if (saved) {
          checkLeftovers(run, e);
          const RecordRead read = DataFile(run.desktop).readRecord(slotText[0] - u'0');
          const auto* r = std::get_if<SettingsRecord>(&read);
          e.expect(r != nullptr, "a saved record reads back");
          if (r != nullptr) {
            SettingsRecord want;
            want.slot = static_cast<i16>(slotText[0] - u'0');
            want.title = titleText;
            want.topY = values[0].value_or(0);
            want.bottomY = values[1].value_or(0);
            want.leftX = values[2].value_or(0);
            want.rightX = values[3].value_or(0);
            want.diameter = values[4].value_or(0);
            want.warn = warn;
            e.expect(*r == decodeRecord(encodeRecord(want)), "a saved record reads back as saved");
          }
          const auto size = std::filesystem::file_size(Run::dataPath());
          e.expect(size % kRecordSize == 0, "the data file holds whole records");
        } else if (SaveRecordDialog* open = run.saveDialog()) {
          open->fire(WindowEvent::Click, "Command2");  // cancel
        }
        break;
      }
      case 6:
        confirmAndCheck(run, e);
        break;
      default:
        if (in.pick(4) == 0) form.fire(WindowEvent::Click, "Command3");  // cancel, rarely
        break;
    }
  }
  confirmAndCheck(run, e);
  run.desktop.clock.advance(100);
  return e.first();
}

// ---------------------------------------------------------------------------------------------
// panel_keys: a stream of user actions on the main panel and the windows it opens.

/// Virtual time one step may let pass, and one run in all: bounded so that every run is short.
constexpr int kLongestStepMs = 5000;
constexpr std::int64_t kLongestRunMs = 60'000;

/// The shot state the key interpreter can reach, and, after a step that may have written it,
/// a data file of whole records.
inline void checkPanelState(Run& run, Expectations& e, bool fileMayHaveChanged) {
  static constexpr std::array<i16, 8> kCodes = {-1, 1, 49, 50, 51, 52, 54, 55};
  const ShotState& s = run.program.state().shot;
  e.expect(std::find(kCodes.begin(), kCodes.end(), s.maxKeyCode) != kCodes.end(),
           "MaxKeyCode stays one the interpreter can reach");
  e.expect(std::all_of(s.keySequence.begin(), s.keySequence.end(),
                       [](char16_t c) { return c >= u'0' && c <= u'7'; }),
           "the key sequence holds only shot digits");
  // Keys, the pointer and time never write the file; looking at it costs a system call.
  if (!fileMayHaveChanged) return;
  // file_size fails for anything but an ordinary file, so one call both asks and measures.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(Run::dataPath(), error);
  if (!error) e.expect(size % kRecordSize == 0, "the data file holds whole records");
}

/// The first byte chooses the screen size and whether a data file exists; then each step is
/// one action: a key (a byte's worth or any 16-bit code), the pointer (near the panel or
/// anywhere in 32 bits), time (up to 5 s a step, a minute a run), the panel's buttons, the
/// calibration window opened, filled with a usable table and confirmed, or closed, and a
/// click, press, release, double-click, selection or text on any control of an open window.
inline Finding runPanelKeys(Bytes input) {
  Expectations e;
  InputReader in(input);
  const std::uint8_t setup = in.byte();
  Run run((setup & 1) != 0 ? std::optional<Bytes>(Bytes{}) : std::nullopt);
  if ((setup & 2) != 0) {
    // Any screen from 1 x 1 to 65536 x 65536 pixels.
    const int width = in.u16() + 1;
    const int height = in.u16() + 1;
    run.desktop.screen = {width * 15, height * 15};
  }
  run.program.start();
  std::int64_t elapsed = 0;

  while (!in.done() && !run.program.ended()) {
    const int step = in.pick(12);
    switch (step) {
      case 0:
      case 1:
        run.panel().pressKey(in.byte());
        break;
      case 2:
        run.panel().pressKey(in.u16());
        break;
      case 3:
        run.desktop.pointer = {in.i32(), in.i32()};
        break;
      case 4:  // near the panel and the table
        run.desktop.pointer = {in.u16() % 1200 - 100, in.u16() % 900 - 100};
        break;
      case 5: {
        const std::int64_t ms =
            std::min<std::int64_t>(in.u16() % (kLongestStepMs + 1), kLongestRunMs - elapsed);
        run.desktop.clock.advance(ms);
        elapsed += ms;
        break;
      }
      case 6: {  // a panel button; quitting only rarely
        const int button = in.pick(16);
        if (button < 4)
          run.panel().fire(WindowEvent::Click, "Image" + std::to_string(button + 2));
        else if (button == 4)
          run.panel().fire(WindowEvent::Click, "Label7");
        else if (button == 5)
          run.panel().fire(WindowEvent::Click, "Image6");
        break;
      }
      case 7:
        run.openCalibration();
        break;
      case 8:
        if (CalibrationWindow* form = run.openCalibration()) {
          // A usable table: cushions, ball and dwell in ranges a real table gives.
          const std::array<int, 6> lows = {50, 400, 20, 600, 8, 0};
          const std::array<int, 6> spans = {251, 301, 181, 401, 23, 4};
          const auto fields = calibrationFields(*form);
          for (std::size_t i = 0; i < fields.size(); ++i)
            form->typeText(fields[i]->name(), decimalText(lows[i] + in.u16() % spans[i]));
          confirmAndCheck(run, e);
        }
        break;
      case 9:
        if (CalibrationWindow* form = run.calibration()) form->fire(WindowEvent::Click, "Command3");
        break;
      default: {  // any control of any open window
        std::vector<Window*> open;
        for (Window* w : run.program.windows())
          if (w->visible()) open.push_back(w);
        if (open.empty()) break;
        Window& window = *open[in.byte() % open.size()];
        const std::vector<Control*>& controls = window.controls();
        const std::uint8_t which = in.byte();
        const std::uint8_t how = in.byte();
        if (controls.empty() || which == 255) {
          window.fire(how % 2 == 0 ? WindowEvent::DblClick : WindowEvent::MouseDown, "");
          break;
        }
        Control& c = *controls[which % controls.size()];
        if (&window == &run.panel() && c.name() == "Image6") break;  // quitting: above
        if (c.kind() == ControlKind::TextField) {
          window.typeText(c.name(), in.text(12));
        } else if (c.kind() == ControlKind::List && !c.items().empty()) {
          window.selectItem(c.name(), how % static_cast<int>(c.items().size()));
        } else {
          static constexpr std::array<WindowEvent, 5> kEvents = {
              WindowEvent::Click, WindowEvent::MouseDown, WindowEvent::MouseUp,
              WindowEvent::DblClick, WindowEvent::Close};
          window.fire(kEvents[how % kEvents.size()], c.name());
        }
      }
    }
    checkPanelState(run, e, /*fileMayHaveChanged=*/step >= 6);
    if (e.first()) break;
  }
  return e.first();
}

// ---------------------------------------------------------------------------------------------
// codec: code page 936 both ways.

/// The code points of `text`; an unpaired surrogate is a code point of its own.
inline std::vector<std::u16string_view> codePoints(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::size_t length = pair ? 2 : 1;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

/// What encoding and decoding `text` must give: each character the table has comes back as it
/// was, each other one (an unpaired surrogate included) as one '?'.
inline void checkRoundTrip(std::u16string_view text, Expectations& e) {
  const std::string encoded = encodeCp936(text);
  e.expect(encoded.size() <= 2 * text.size(), "encoding takes at most two bytes a unit");
  std::u16string expected;
  std::string pieces;
  for (std::u16string_view c : codePoints(text)) {
    const std::string one = encodeCp936(c);
    pieces += one;
    e.expect(!one.empty() && one.size() <= 2, "a character encodes as one or two bytes");
    const bool representable = c == u"?" || decodeCp936(one) == c;
    e.expect(representable || one == "?", "a character the table lacks becomes one '?'");
    expected += representable ? std::u16string(c) : u"?";
  }
  e.expect(encoded == pieces, "a text encodes as its characters one by one");
  e.expect(decodeCp936(encoded) == expected, "decoding gives back every character the table has");
}

/// The input both as UTF-16 text to encode and as bytes to decode.
inline Finding runCodec(Bytes input) {
  Expectations e;
  checkRoundTrip(utf16Units(input), e);

  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  const std::u16string decoded = decodeCp936(bytes);
  e.expect(decoded.size() <= bytes.size(), "decoding gives at most one unit a byte");
  e.expect(std::none_of(decoded.begin(), decoded.end(),
                        [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }),
           "decoding gives no surrogates: the table has no character beyond 16 bits");
  // Bytes below 0x40 are never the second byte of a pair, so each stands for itself or ends
  // an incomplete sequence before it.
  e.expect(std::count_if(decoded.begin(), decoded.end(), [](char16_t c) { return c < 0x40; }) ==
               std::count_if(bytes.begin(), bytes.end(),
                             [](char b) { return static_cast<unsigned char>(b) < 0x40; }),
           "decoding keeps every byte below 0x40 as itself");
  checkRoundTrip(decoded, e);
  return e.first();
}

/// A screen for the ball finder: cloth with balls drawn anti-aliased at any centres and sizes
/// (whole, touching, overlapping, cut by the edge), covers over them, then single pixels of any
/// colour scattered anywhere; then the finder asked about any point, with any diameter hint,
/// and asked for the cue ball. Whatever it returns must be a ball it could have seen.
inline Finding runBallFinder(Bytes input) {
  Expectations e;
  InputReader in(input);
  // Up to 160 x 160 pixels: a few ball widths around the pointer, as the program reads.
  const PixelRect area{in.u16() % 4000 - 2000, in.u16() % 4000 - 2000, 1 + in.pick(160),
                       1 + in.pick(160)};
  const Rgb cloth = static_cast<Rgb>(in.byte() << 16 | in.byte() << 8 | in.byte());
  std::vector<DrawnBall> balls(static_cast<std::size_t>(in.pick(6)));
  for (DrawnBall& ball : balls) {
    ball = poolBall(in.pick(16), area.x + (in.u16() % 2400) / 10.0 - 40,
                    area.y + (in.u16() % 2400) / 10.0 - 40, 2 + (in.u16() % 600) / 10.0);
  }
  std::vector<DrawnCover> covers(static_cast<std::size_t>(in.pick(3)));
  for (DrawnCover& cover : covers)
    cover = {{area.x + in.pick(160), area.y + in.pick(160), in.pick(80), in.pick(80)},
             static_cast<Rgb>(in.byte() << 16 | in.byte() << 8 | in.byte())};
  ScreenImage image = drawBalls(area, cloth, balls, covers);
  for (int dots = in.pick(64); dots > 0 && !in.done(); --dots) {
    const std::size_t at = in.u16() % image.pixels.size();
    image.pixels[at] = static_cast<Rgb>(in.byte() << 16 | in.byte() << 8 | in.byte());
  }
  const PrecisePoint near{area.x + in.u16() % 400 / 2.0 - 20, area.y + in.u16() % 400 / 2.0 - 20};
  // Any hint, zero, negative and not a number among them.
  const std::uint16_t raw = in.u16();
  const double hint = raw == 0xFFFF   ? std::numeric_limits<double>::quiet_NaN()
                      : raw == 0xFFFE ? std::numeric_limits<double>::infinity()
                                      : (static_cast<int>(raw % 800) - 100) / 10.0;

  const auto plausible = [&](const std::optional<FoundBall>& found, std::string_view what) {
    if (!found) return;
    const double d = found->diameter;
    e.expect(std::isfinite(found->centre.x) && std::isfinite(found->centre.y) && std::isfinite(d) &&
                 d > 0,
             std::string(what) + ": a finite centre and a positive diameter");
    e.expect(d <= std::max(area.width, area.height) + 1.0,
             std::string(what) + ": no ball wider than the image");
    e.expect(found->centre.x >= area.x - 0.5 && found->centre.x <= area.x + area.width - 0.5 &&
                 found->centre.y >= area.y - 0.5 && found->centre.y <= area.y + area.height - 0.5,
             std::string(what) + ": a whole ball's centre lies in the image");
  };
  plausible(findBall(image, near, hint), "findBall");
  plausible(findCueBall(image, hint), "findCueBall");
  return e.first();
}

// exact_tables: the file of the table finder's exact values, read from any bytes.

/// Any bytes as the file's text: whatever is read from them is values the window could have
/// written, and writing them gives a file that reads back the same.
inline Finding runExactTables(Bytes input) {
  Expectations e;
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const ExactTables tables = parseExactTables(text);
  for (const auto& [slot, t] : tables) {
    e.expect(slot >= 1 && slot <= 10, "a slot read is a record's slot");
    for (const auto& [field, edge] : {std::pair{t.topField, t.topEdge},
                                      {t.bottomField, t.bottomEdge},
                                      {t.leftField, t.leftEdge},
                                      {t.rightField, t.rightEdge}})
      e.expect(std::isfinite(edge) && std::abs(edge - field) <= 1,
               "an exact edge lies within a pixel of its field");
    e.expect(t.diameter.has_value() == t.diameterField.has_value(),
             "a diameter comes with its field");
    if (t.diameter)
      e.expect(*t.diameter > 0 && std::abs(*t.diameter - (*t.diameterField + 1)) <= 1,
               "a diameter lies within a pixel of its field's");
  }
  e.expect(parseExactTables(exactTablesText(tables)) == tables,
           "what is read writes and reads back the same");
  return e.first();
}

}  // namespace caromin::fuzz
