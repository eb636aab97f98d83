/*
 * Lets the user set the table's four cushion edges, the ball diameter and the dwell, and keeps the
 * choices of three preference boxes. Fields are filled by typing, by a capture letter that
 * captureTimer's poll turns into pointer coordinates (W, S, A, D, then G and H for a diameter, F
 * to find the table at the pointer), by the find button's scan of the whole screen, or from a
 * stored record. When the finder fills the fields, exact_ keeps its precise values, and they are
 * used only while the fields still hold the texts it wrote. Confirming derives the calibration
 * into the program state, writes slot kPreviousSlot to an existing data file, and closes back to
 * the panel.
 */
#include "settings/calibration_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/number_text.h"
#include "platform/text.h"
#include "settings/calibration_derivation.h"
#include "settings/exact_table_file.h"
#include "settings/preferences_file.h"
#include "shot/precise_aim.h"
#include "table_finder/table_finder.h"

namespace caromin {

namespace {

// The record slot that holds the settings confirmed last; the listed slots run from 1 to
// kTitledSlotCount.
constexpr int kPreviousSlot = 10;

/// A field's text when it is exactly one capture letter, in either case.
bool holdsLetter(const Control& field, char16_t upper) {
  const std::u16string& t = field.text();
  // Only a one-character text counts: for 'W', "W" and "w" match, but "W1" does not. Adding 'a' -
  // 'A' to the upper-case letter gives its lower-case form.
  return t.size() == 1 && (t[0] == upper || t[0] == upper + (u'a' - u'A'));
}

/// A length in pixels with one decimal, whatever the locale.
std::u16string tenthsText(double value) {
  char buffer[32];
  // std::to_chars ignores the locale, so 23.456 becomes "23.5" with a point.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  // The status then shows the found message with no number after it.
  if (error != std::errc()) return {};
  return std::u16string(buffer, end);
}

Text messageOf(TableRefusal refusal) {
  switch (refusal) {
    case TableRefusal::noCloth:
      return Text::TableNoCloth;
    case TableRefusal::cutByImageEdge:
      return Text::TableCutByScreen;
    case TableRefusal::twoColouredCloth:
      return Text::TableTwoColours;
    case TableRefusal::covered:
      return Text::TableCovered;
  }
  return Text::TableNoCloth;
}

/// Which refusal the button tells of when no seed found the table: a table seen but hidden
/// first, no cloth anywhere last.
int weightOf(TableRefusal refusal) {
  // findTableOnScreen keeps the refusal with the highest number.
  switch (refusal) {
    case TableRefusal::covered:
      return 3;
    case TableRefusal::twoColouredCloth:
      return 2;
    case TableRefusal::cutByImageEdge:
      return 1;
    case TableRefusal::noCloth:
      return 0;
  }
  return 0;
}

}  // namespace

CalibrationWindow::CalibrationWindow(ProgramServices& program)
    : TitledWindow(program, "Form5", kId, u"  " + program.say(Text::CalibrationCaption), 4680,
                   3930),
      topLabel(*this, "Label2", ControlKind::Label, {840, 480, 2895, 255},
               program.say(Text::TopLabel)),
      topField(*this, "Text1", ControlKind::TextField, {2040, 720, 495, 270}),
      leftLabel(*this, "Label4", ControlKind::Label, {240, 720, 1095, 615},
                program.say(Text::LeftLabel)),
      leftField(*this, "Text3", ControlKind::TextField, {1440, 840, 495, 270}),
      rightField(*this, "Text4", ControlKind::TextField, {2640, 840, 495, 270}),
      rightLabel(*this, "Label5", ControlKind::Label, {3240, 720, 1095, 615},
                 program.say(Text::RightLabel)),
      bottomField(*this, "Text2", ControlKind::TextField, {2040, 1080, 495, 270}),
      bottomLabel(*this, "Label3", ControlKind::Label, {960, 1440, 2895, 255},
                  program.say(Text::BottomLabel)),
      diameterLabel(*this, "Label6", ControlKind::Label, {120, 1720, 4185, 255},
                    program.say(Text::DiameterLabel)),
      // Wide enough for two digits inside its border.
      diameterField(*this, "Text5", ControlKind::TextField, {4320, 1640, 330, 270}),
      warnCheck(*this, "Check1", ControlKind::CheckBox, {600, 1920, 1695, 255},
                program.say(Text::WarnCheck)),
      dwellLabel(*this, "Label7", ControlKind::Label, {2400, 1950, 1575, 255},
                 program.say(Text::DwellLabel)),
      dwellField(*this, "Text6", ControlKind::TextField, {3960, 1920, 300, 270}),
      importButton(*this, "Command4", ControlKind::Button, {120, 2280, 1575, 255},
                   program.say(Text::ImportButton)),
      recordList(*this, "List1", ControlKind::List, {1800, 2280, 2775, 240}),
      previousButton(*this, "Command5", ControlKind::Button, {240, 2640, 1335, 300},
                     program.say(Text::PreviousButton)),
      saveButton(*this, "Command1", ControlKind::Button, {1680, 2640, 1335, 300},
                 program.say(Text::SaveButton)),
      confirmButton(*this, "Command2", ControlKind::Button, {3120, 2640, 615, 300},
                    program.say(Text::Confirm)),
      cancelButton(*this, "Command3", ControlKind::Button, {3840, 2640, 660, 300},
                   program.say(Text::Cancel)),
      panelFocusCheck(*this, "Check2", ControlKind::CheckBox, {600, 3000, 3855, 255},
                      program.say(Text::PanelFocusCheck)),
      preciseCheck(*this, "Check3", ControlKind::CheckBox, {600, 3270, 3855, 255},
                   program.say(Text::PreciseCheck)),
      // Below the others, in a row the window grew by: nothing else moves.
      shotPathCheck(*this, "Check4", ControlKind::CheckBox, {600, 3540, 2355, 255},
                    program.say(Text::ShotPathCheck)),
      // In the corner beside the top cushion's caption, where it moves no other control.
      findButton(*this, "Command6", ControlKind::Button, {3750, 345, 915, 330},
                 program.say(Text::FindTableButton)),
      // Only a letter typed into a field gives the poll something to do: the program's own
      // texts are numbers.
      captureTimer(program.desktop().scheduler(), "Timer2", 1, true, TimerWake::Input),
      file_(program.desktop(), kDataFileLockWait, program.state().language) {
  setCaption(program.say(Text::CalibrationCaption));
  for (Control* field : {&topField, &bottomField, &leftField, &rightField}) field->setMaxLength(4);
  diameterField.setMaxLength(2);
  // The dwell field takes a single character, the four edges up to four and the diameter up to
  // two.
  dwellField.setMaxLength(1);
  topField.setTooltip(program.say(Text::TopTip));
  leftField.setTooltip(program.say(Text::LeftTip));
  rightField.setTooltip(program.say(Text::RightTip));
  bottomField.setTooltip(program.say(Text::BottomTip));
  diameterField.setTooltip(program.say(Text::DiameterTip));
  setTabOrder({"Text1", "Text2", "Text3", "Text4", "Text5", "Command1", "Command2", "Command3",
               "Check1", "Command4", "List1", "Command5", "Text6", "Check2", "Check3", "Check4",
               "Command6"});
  // The first field to type or capture into is the top edge.
  setFocus("Text1");

  on(WindowEvent::Click, "Command1", [this] { openSaveDialog(); });
  on(WindowEvent::Click, "Command2", [this] { confirmCalibration(); });
  on(WindowEvent::Click, "Command3", [this] { cancel(); });
  on(WindowEvent::Click, "Command4", [this] { listStoredRecords(); });
  on(WindowEvent::Click, "Command5", [this] { usePreviousSettings(); });
  on(WindowEvent::Click, "Command6", [this] { findTableOnScreen(); });
  on(WindowEvent::Click, "List1", [this] { loadChosenRecord(); });
  // Toggled by hand and not written to the preferences; its state goes into saved records through
  // fieldsAsRecord.
  on(WindowEvent::Click, "Check1", [this] { warnCheck.setChecked(!warnCheck.checked()); });
  on(WindowEvent::Click, "Check2",
     [this] { togglePreference(&Preferences::panelFocusAfterShot, panelFocusCheck); });
  on(WindowEvent::Click, "Check3",
     [this] { togglePreference(&Preferences::preciseAiming, preciseCheck); });
  on(WindowEvent::Click, "Check4",
     [this] { togglePreference(&Preferences::showShotPath, shotPathCheck); });
  // Each tick of the timer polls the fields for a capture letter.
  bindTimer(captureTimer, [this] { capturePointer(); });
}

// Without a data file, the previous button is disabled. With one, slot kPreviousSlot fills the
// fields only once a calibration has been confirmed (ballDiameter not zero); otherwise the fields
// stay empty and the button keeps its initial state.
void CalibrationWindow::load() {
  loadTitleRow();
  if (!file_.exists()) {
    previousButton.setEnabled(false);
  } else if (program_.state().calibration.ballDiameter != 0) {
    loadSlot(kPreviousSlot);
    previousButton.setEnabled(true);
  }
  dwellField.setText(decimalText(program_.state().calibration.dwellSeconds));
  panelFocusCheck.setChecked(program_.state().preferences.panelFocusAfterShot);
  preciseCheck.setChecked(program_.state().preferences.preciseAiming);
  shotPathCheck.setChecked(program_.state().preferences.showShotPath);
}

// A pointer to a member lets the three boxes share one toggle: for example,
// &Preferences::preciseAiming flips only that flag, and the box then shows the new value.
void CalibrationWindow::togglePreference(bool Preferences::*choice, Control& box) {
  Preferences& preferences = program_.state().preferences;
  preferences.*choice = !(preferences.*choice);
  box.setChecked(preferences.*choice);
  // Kept for the next start; a file that cannot be written is told, the choice holds for now.
  if (const auto error = PreferencesFile(desktop()).write(preferences, program_.state().language))
    desktop().messageBox(*error);
}

// Each letter is checked in turn in a single tick, so a W and an S typed before the tick are both
// filled. Focus moves to the next field, ready for its letter.
void CalibrationWindow::capturePointer() {
  cursor_ = desktop().cursorPos();
  const std::u16string x = decimalText(cursor_.x);
  const std::u16string y = decimalText(cursor_.y);
  if (holdsLetter(topField, u'W')) {
    topField.setText(y);
    setFocus("Text2");
  }
  if (holdsLetter(bottomField, u'S')) {
    bottomField.setText(y);
    setFocus("Text3");
  }
  if (holdsLetter(leftField, u'A')) {
    leftField.setText(x);
    setFocus("Text4");
  }
  if (holdsLetter(rightField, u'D')) {
    rightField.setText(x);
    setFocus("Text5");
  }
  // G clears its field and keeps the pointer's x in the program state. A later H writes the
  // distance to its own x: G at 500 and H at 522 give "22".
  i16& gEdgeX = program_.state().leftEdgeX;
  if (holdsLetter(diameterField, u'G')) {
    diameterField.setText({});
    gEdgeX = sat16(cursor_.x);
  }
  if (holdsLetter(diameterField, u'H')) {
    // The difference is taken in long long so it cannot overflow 16 bits before std::abs.
    diameterField.setText(decimalText(std::abs(static_cast<long long>(gEdgeX) - cursor_.x)));
    setFocus("Command2");
    // The old fitted diameter is dropped, so a fit that finds no ball leaves none rather than one
    // from another ball.
    program_.state().fittedDiameter.reset();
    if (program_.state().preferences.preciseAiming)
      fitDiameter(gEdgeX, sat16(cursor_.x), sat16(cursor_.y));
  }
  // An F in any of the five fields triggers the search, but only the first such field is handled.
  for (Control* field : {&topField, &bottomField, &leftField, &rightField, &diameterField}) {
    if (holdsLetter(*field, u'F')) {
      findTableAtPointer(*field);
      break;
    }
  }
}

PixelRect CalibrationWindow::screenArea() const {
  Desktop& d = desktop();
  const TwipSize size = d.screenSizeTwips();
  const TwipsPerPixel perPixel = d.twipsPerPixel();
  // Twips converted to pixels, with a divisor of at least one: 28800 twips at 15 per pixel give
  // 1920.
  return {0, 0, size.width / std::max(1, perPixel.x), size.height / std::max(1, perPixel.y)};
}

std::vector<PixelRect> CalibrationWindow::ownWindows() const {
  const TwipsPerPixel perPixel = desktop().twipsPerPixel();
  const int px = std::max(1, perPixel.x), py = std::max(1, perPixel.y);
  std::vector<PixelRect> own;
  for (const WindowId id : {WindowId::MainPanel, WindowId::Help, WindowId::About,
                            WindowId::Magnifier, WindowId::Calibration, WindowId::SaveRecord}) {
    const Window* w = program_.get(id);
    if (w == nullptr || !w->visible()) continue;
    // Every visible window of the program, this one included, in pixels, one pixel wider and
    // taller to cover the rounding down.
    own.push_back({w->left() / px, w->top() / py, w->width() / px + 1, w->height() / py + 1});
  }
  return own;
}

void CalibrationWindow::findTableAtPointer(Control& field) {
  // The letter goes: the field was empty before it, as a refusal leaves it.
  field.setText({});
  // The pointer on one of the program's own windows rests on no cloth, whatever a plain patch
  // of that window might look like.
  const auto own = ownWindows();
  // The test is half-open: a pointer on a rectangle's right or bottom edge lies outside it.
  if (std::any_of(own.begin(), own.end(), [this](const PixelRect& r) {
        return cursor_.x >= r.x && cursor_.y >= r.y && cursor_.x < r.x + r.width &&
               cursor_.y < r.y + r.height;
      })) {
    program_.showStatus(program_.say(Text::TableNoCloth));
    return;
  }
  // The whole screen is read, not only the part around the pointer.
  const std::optional<ScreenImage> image = desktop().readScreen(screenArea());
  if (!image) {
    program_.showStatus(program_.say(Text::ScreenUnread));
    return;
  }
  fillFromTable(*image, {static_cast<double>(cursor_.x), static_cast<double>(cursor_.y)});
}

void CalibrationWindow::findTableOnScreen() {
  const std::optional<ScreenImage> image = desktop().readScreen(screenArea());
  if (!image) {
    program_.showStatus(program_.say(Text::ScreenUnread));
    return;
  }
  // The pointer is on the button: the table is looked for from the middle of the screen out,
  // at the middles of a grid of cells, passing over the program's own windows.
  const PixelRect& a = image->area;
  const std::vector<PixelRect> own = ownWindows();
  constexpr int kColumns = 8, kRows = 6;
  // The middle of the screen comes first, then the middles of the 8 by 6 cells: on a 1920-wide
  // screen the first column's middle is at x = 120.
  std::vector<PrecisePoint> seeds{{a.x + a.width / 2.0, a.y + a.height / 2.0}};
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      seeds.push_back(
          {a.x + (column + 0.5) * a.width / kColumns, a.y + (row + 0.5) * a.height / kRows});
  const PrecisePoint middle = seeds.front();
  // Only the cell seeds are sorted, by distance from the middle; stable_sort keeps row order among
  // seeds at equal distance.
  std::stable_sort(seeds.begin() + 1, seeds.end(), [&](PrecisePoint p, PrecisePoint q) {
    return std::hypot(p.x - middle.x, p.y - middle.y) < std::hypot(q.x - middle.x, q.y - middle.y);
  });
  std::optional<TableRefusal> told;
  // The first seed that finds a table fills the fields, and the search stops there.
  for (const PrecisePoint seed : seeds) {
    const bool onOwnWindow = std::any_of(own.begin(), own.end(), [&](const PixelRect& r) {
      return seed.x >= r.x && seed.y >= r.y && seed.x < r.x + r.width && seed.y < r.y + r.height;
    });
    if (onOwnWindow) continue;
    const auto result = findTable(*image, seed);
    if (const auto* found = std::get_if<FoundTable>(&result)) {
      fillFields(*found);
      return;
    }
    const TableRefusal refusal = std::get<TableRefusal>(result);
    // On a tie in weight, the refusal found earlier is kept.
    if (!told || weightOf(refusal) > weightOf(*told)) told = refusal;
  }
  // When every seed lay on one of the program's own windows, nothing was tried and "no cloth" is
  // shown.
  program_.showStatus(program_.say(messageOf(told.value_or(TableRefusal::noCloth))));
}

void CalibrationWindow::fillFromTable(const ScreenImage& image, PrecisePoint pointer) {
  const auto result = findTable(image, pointer);
  if (const auto* refusal = std::get_if<TableRefusal>(&result)) {
    program_.showStatus(program_.say(messageOf(*refusal)));
    return;
  }
  fillFields(std::get<FoundTable>(result));
}

// The field texts and the finder's precise edges are kept together in exact_, so
// exactValuesOfFields can later tell whether a field was changed.
void CalibrationWindow::fillFields(const FoundTable& found) {
  const TableFields& f = found.fields;
  ExactTable exact;
  exact.topField = sat16(f.top);
  exact.bottomField = sat16(f.bottom);
  exact.leftField = sat16(f.left);
  exact.rightField = sat16(f.right);
  exact.topEdge = found.edges.top;
  exact.bottomEdge = found.edges.bottom;
  exact.leftEdge = found.edges.left;
  exact.rightEdge = found.edges.right;
  topField.setText(decimalText(exact.topField));
  bottomField.setText(decimalText(exact.bottomField));
  leftField.setText(decimalText(exact.leftField));
  rightField.setText(decimalText(exact.rightField));
  if (f.diameter && found.diameter) {
    exact.diameterField = sat16(*f.diameter);
    exact.diameter = *found.diameter;
    diameterField.setText(decimalText(*exact.diameterField));
    // The found diameter is appended to the status with one decimal.
    program_.showStatus(program_.say(Text::TableFound) + tenthsText(*found.diameter));
  } else {
    // No ball on the cloth: the diameter stays as the user had it.
    program_.showStatus(program_.say(Text::TableFoundNoBall));
  }
  // exact_ is replaced even when no ball was found; in that case it holds no diameter.
  exact_ = exact;
  setFocus("Command2");
}

// Null unless all four edge fields still hold the finder's texts. The diameter part is dropped
// when the diameter field no longer matches its text.
std::optional<ExactTable> CalibrationWindow::exactValuesOfFields() const {
  if (!exact_) return std::nullopt;
  const auto holds = [](const Control& field, i16 pixels) {
    return field.text() == decimalText(pixels);
  };
  if (!holds(topField, exact_->topField) || !holds(bottomField, exact_->bottomField) ||
      !holds(leftField, exact_->leftField) || !holds(rightField, exact_->rightField))
    return std::nullopt;
  ExactTable exact = *exact_;
  if (!exact.diameterField || !holds(diameterField, *exact.diameterField)) {
    exact.diameterField.reset();
    exact.diameter.reset();
  }
  return exact;
}

void CalibrationWindow::fitDiameter(i16 leftX, i16 rightX, i16 y) {
  // The user pointed at the ball's leftmost and rightmost pixels: its middle lies between.
  const i16 middleX = sat16((static_cast<long long>(leftX) + rightX) / 2);
  // Both end pixels count: 500 to 522 is 23 pixels wide.
  const double width = std::abs(static_cast<double>(rightX) - leftX) + 1;
  const ScreenReader screen = [this](PixelRect area) { return desktop().readScreen(area); };
  if (const auto found = locateBall(screen, {middleX, y}, width))
    program_.state().fittedDiameter = found->diameter;
}

void CalibrationWindow::openSaveDialog() {
  // Only emptiness is checked here; whether the texts are numbers is not.
  for (const Control* field : {&topField, &bottomField, &leftField, &rightField, &diameterField}) {
    if (field->text().empty()) {
      desktop().messageBox(program_.say(Text::CannotSaveIncomplete));
      return;
    }
  }
  program_.show(WindowId::SaveRecord);
}

void CalibrationWindow::confirmCalibration() {
  const CalibrationTexts texts{topField.text(),   bottomField.text(),   leftField.text(),
                               rightField.text(), diameterField.text(), dwellField.text()};
  const CalibrationResult result = deriveCalibration(texts);
  if (const auto* rejection = std::get_if<CalibrationRejection>(&result)) {
    desktop().messageBox(program_.say(rejection->message));
    return;
  }
  const DerivedCalibration& d = std::get<DerivedCalibration>(result);
  // The state is written before the precise table is derived, and the exact values are laid over
  // it only while the fields still match what the finder wrote.
  ProgramState& g = program_.state();
  g.calibration = d.table;
  g.shot.dwellTicks = d.dwellTicks;
  g.preciseTable = derivePreciseTable(texts, d.table, g.fittedDiameter);
  const std::optional<ExactTable> exact = exactValuesOfFields();
  if (exact) g.preciseTable = withExactValues(g.preciseTable, texts, *exact);

  // The main panel starts afresh with the new calibration.
  program_.calibrationConfirmed();

  // A refused file is only told of, and with no data file nothing is written: the calibration
  // still holds for this run.
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
  } else if (file_.exists()) {
    // The derivation accepted these texts, so each is a number within 16 bits.
    // Stored under the Chinese title in every language, so that the file does not depend on
    // the language of the copy that wrote it; shown in the program's language when loaded.
    if (const auto previous = fieldsAsRecord(
            kPreviousSlot, std::u16string(textIn(Language::Chinese, Text::PreviousTitle)))) {
      StrayBytes stray;
      // writeRecord fills stray with what it reports; the notice for it is shown only after a
      // successful write.
      if (const auto error = file_.writeRecord(*previous, &stray)) {
        desktop().messageBox(error->message);
      } else {
        if (const auto notice = file_.strayBytesNotice(stray, g.strayBytesToldAtLength))
          desktop().messageBox(*notice);
        // Not kept, the exact values are only a refinement: the record stands without them.
        ExactTableFile(desktop()).write(kPreviousSlot, exact);
      }
    }
  }
  // The panel is kept on top before this window unloads itself and hands the focus back to the
  // panel.
  program_.keepPanelTopmost();
  closeToPanel();
}

std::optional<SettingsRecord> CalibrationWindow::fieldsAsRecord(i16 slot,
                                                                std::u16string title) const {
  const std::optional<i16> top = toInt16(topField.text());
  const std::optional<i16> bottom = toInt16(bottomField.text());
  const std::optional<i16> left = toInt16(leftField.text());
  const std::optional<i16> right = toInt16(rightField.text());
  const std::optional<i16> diameter = toInt16(diameterField.text());
  // Any field that toInt16 does not read as a 16-bit number leaves the record unwritten.
  if (!top || !bottom || !left || !right || !diameter) return std::nullopt;
  return SettingsRecord{slot,  std::move(title), *top,      *bottom,
                        *left, *right,           *diameter, warnCheck.checked()};
}

void CalibrationWindow::cancel() {
  closeToPanel();
}

void CalibrationWindow::closeToPanel() {
  program_.unload(kId);
  program_.activatePanel();
}

void CalibrationWindow::listStoredRecords() {
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
    return;
  }
  if (!file_.exists()) {
    desktop().messageBox(program_.say(Text::NoDataFileToList));
    return;
  }
  const TitlesRead read = file_.readTitles();
  if (read.error) desktop().messageBox(read.error->message);
  // When a read error comes with titles still listed, the message is shown and the list is filled
  // anyway.
  if (read.error && !read.listed) return;
  for (int slot = 1; slot <= kTitledSlotCount; ++slot)
    recordList.addItem({decimalText(slot) + u"." + read.titles[slot - 1], slot});
  // Disabled once filled, so listing again cannot add the items twice.
  importButton.setEnabled(false);
}

void CalibrationWindow::usePreviousSettings() {
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
    return;
  }
  if (!file_.exists()) {
    desktop().messageBox(program_.say(Text::NoDataFileForPrevious));
    return;
  }
  loadSlot(kPreviousSlot);
}

void CalibrationWindow::loadChosenRecord() {
  const int index = recordList.listIndex();
  // A click with nothing selected (index -1) does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= recordList.items().size()) return;
  loadSlot(recordList.items()[static_cast<std::size_t>(index)].data);
}

void CalibrationWindow::loadSlot(int slot) {
  const RecordRead read = file_.readRecord(slot);
  // On an error the fields and exact_ are left as they were.
  if (const auto* error = std::get_if<DataFileError>(&read)) {
    desktop().messageBox(error->message);
    return;
  }
  const SettingsRecord& r = std::get<SettingsRecord>(read);
  topField.setText(decimalText(r.topY));
  bottomField.setText(decimalText(r.bottomY));
  leftField.setText(decimalText(r.leftX));
  rightField.setText(decimalText(r.rightX));
  diameterField.setText(decimalText(r.diameter));
  warnCheck.setChecked(r.warn);
  // The exact values kept with the record count only while the fields hold its pixels.
  exact_ = ExactTableFile(desktop()).read(slot);
  // Slot 10's own title, kept in Chinese in the file, reads in the program's language; the
  // blanks that pad it stay.
  const std::u16string_view stored = textIn(Language::Chinese, Text::PreviousTitle);
  // A slot kPreviousSlot title that is the stored Chinese title followed only by blanks shows as
  // the program-language title with the same blanks; any other title shows as stored.
  const bool previousSettings =
      slot == kPreviousSlot && r.title.starts_with(stored) &&
      r.title.find_first_not_of(u' ', stored.size()) == std::u16string::npos;
  program_.showStatus(previousSettings
                          ? program_.say(Text::PreviousTitle) + r.title.substr(stored.size())
                          : r.title);
}

}  // namespace caromin
