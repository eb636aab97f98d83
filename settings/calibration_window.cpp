#include "settings/calibration_window.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "settings/calibration_derivation.h"
#include "settings/preferences_file.h"
#include "shot/precise_aim.h"

namespace caromin {

namespace {

constexpr int kPreviousSlot = 10;

/// A field's text when it is exactly one capture letter, in either case.
bool holdsLetter(const Control& field, char16_t upper) {
  const std::u16string& t = field.text();
  return t.size() == 1 && (t[0] == upper || t[0] == upper + (u'a' - u'A'));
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
      // Only a letter typed into a field gives the poll something to do: the program's own
      // texts are numbers.
      captureTimer(program.desktop().scheduler(), "Timer2", 1, true, TimerWake::Input),
      file_(program.desktop(), kDataFileLockWait, program.state().language) {
  setCaption(program.say(Text::CalibrationCaption));
  for (Control* field : {&topField, &bottomField, &leftField, &rightField}) field->setMaxLength(4);
  diameterField.setMaxLength(2);
  dwellField.setMaxLength(1);
  topField.setTooltip(program.say(Text::TopTip));
  leftField.setTooltip(program.say(Text::LeftTip));
  rightField.setTooltip(program.say(Text::RightTip));
  bottomField.setTooltip(program.say(Text::BottomTip));
  diameterField.setTooltip(program.say(Text::DiameterTip));
  setTabOrder({"Text1", "Text2", "Text3", "Text4", "Text5", "Command1", "Command2", "Command3",
               "Check1", "Command4", "List1", "Command5", "Text6", "Check2", "Check3", "Check4"});
  setFocus("Text1");

  on(WindowEvent::Click, "Command1", [this] { openSaveDialog(); });
  on(WindowEvent::Click, "Command2", [this] { confirmCalibration(); });
  on(WindowEvent::Click, "Command3", [this] { cancel(); });
  on(WindowEvent::Click, "Command4", [this] { listStoredRecords(); });
  on(WindowEvent::Click, "Command5", [this] { usePreviousSettings(); });
  on(WindowEvent::Click, "List1", [this] { loadChosenRecord(); });
  on(WindowEvent::Click, "Check1", [this] { warnCheck.setChecked(!warnCheck.checked()); });
  on(WindowEvent::Click, "Check2",
     [this] { togglePreference(&Preferences::panelFocusAfterShot, panelFocusCheck); });
  on(WindowEvent::Click, "Check3",
     [this] { togglePreference(&Preferences::preciseAiming, preciseCheck); });
  on(WindowEvent::Click, "Check4",
     [this] { togglePreference(&Preferences::showShotPath, shotPathCheck); });
  bindTimer(captureTimer, [this] { capturePointer(); });
}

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

void CalibrationWindow::togglePreference(bool Preferences::*choice, Control& box) {
  Preferences& preferences = program_.state().preferences;
  preferences.*choice = !(preferences.*choice);
  box.setChecked(preferences.*choice);
  // Kept for the next start; a file that cannot be written is told, the choice holds for now.
  if (const auto error = PreferencesFile(desktop()).write(preferences, program_.state().language))
    desktop().messageBox(*error);
}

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
  i16& gEdgeX = program_.state().leftEdgeX;
  if (holdsLetter(diameterField, u'G')) {
    diameterField.setText({});
    gEdgeX = sat16(cursor_.x);
  }
  if (holdsLetter(diameterField, u'H')) {
    diameterField.setText(decimalText(std::abs(static_cast<long long>(gEdgeX) - cursor_.x)));
    setFocus("Command2");
    program_.state().fittedDiameter.reset();
    if (program_.state().preferences.preciseAiming)
      fitDiameter(gEdgeX, sat16(cursor_.x), sat16(cursor_.y));
  }
}

void CalibrationWindow::fitDiameter(i16 leftX, i16 rightX, i16 y) {
  // The user pointed at the ball's leftmost and rightmost pixels: its middle lies between.
  const i16 middleX = sat16((static_cast<long long>(leftX) + rightX) / 2);
  const double width = std::abs(static_cast<double>(rightX) - leftX) + 1;
  const ScreenReader screen = [this](PixelRect area) { return desktop().readScreen(area); };
  if (const auto found = locateBall(screen, {middleX, y}, width))
    program_.state().fittedDiameter = found->diameter;
}

void CalibrationWindow::openSaveDialog() {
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
  ProgramState& g = program_.state();
  g.calibration = d.table;
  g.shot.dwellTicks = d.dwellTicks;
  g.preciseTable = derivePreciseTable(texts, d.table, g.fittedDiameter);

  program_.calibrationConfirmed();

  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
  } else if (file_.exists()) {
    // The derivation accepted these texts, so each is a number within 16 bits.
    // Stored under the Chinese title in every language, so that the file does not depend on
    // the language of the copy that wrote it; shown in the program's language when loaded.
    if (const auto previous = fieldsAsRecord(
            kPreviousSlot, std::u16string(textIn(Language::Chinese, Text::PreviousTitle)))) {
      StrayBytes stray;
      if (const auto error = file_.writeRecord(*previous, &stray))
        desktop().messageBox(error->message);
      else if (const auto notice = file_.strayBytesNotice(stray, g.strayBytesToldAtLength))
        desktop().messageBox(*notice);
    }
  }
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
  if (read.error && !read.listed) return;
  for (int slot = 1; slot <= kTitledSlotCount; ++slot)
    recordList.addItem({decimalText(slot) + u"." + read.titles[slot - 1], slot});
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
  if (index < 0 || static_cast<std::size_t>(index) >= recordList.items().size()) return;
  loadSlot(recordList.items()[static_cast<std::size_t>(index)].data);
}

void CalibrationWindow::loadSlot(int slot) {
  const RecordRead read = file_.readRecord(slot);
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
  // Slot 10's own title, kept in Chinese in the file, reads in the program's language; the
  // blanks that pad it stay.
  const std::u16string_view stored = textIn(Language::Chinese, Text::PreviousTitle);
  const bool previousSettings =
      slot == kPreviousSlot && r.title.starts_with(stored) &&
      r.title.find_first_not_of(u' ', stored.size()) == std::u16string::npos;
  program_.showStatus(previousSettings
                          ? program_.say(Text::PreviousTitle) + r.title.substr(stored.size())
                          : r.title);
}

}  // namespace caromin
