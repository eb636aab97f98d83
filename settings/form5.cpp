/*
 * Runs the calibration window: a one-tick input timer turns a letter typed into a field into the
 * pointer's coordinate, and the buttons load records from the data file into the fields, open the
 * save dialog, or confirm. Confirming passes the six field texts to deriveCalibration, publishes
 * the result in the program's globals, restarts the panel's Timer4 and stores the fields as slot
 * 10 before the window closes to the panel. Every way of loading a record (the list, the
 * previous-settings button, load) goes through loadSlot.
 */
#include "settings/form5.h"

#include "panel/form1.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "settings/calibration_derivation.h"

namespace caromin {

namespace {

// Slot of the record that confirming overwrites and the previous-settings button recalls, outside
// the 1 to 9 that the save dialog accepts.
constexpr int kPreviousSlot = 10;
constexpr std::u16string_view kPreviousTitle = u"前一次的设置!";

/// A field's text when it is exactly one capture letter, in either case.
bool holdsLetter(const Control& field, char16_t upper) {
  const std::u16string& t = field.text();
  // upper + ('a' - 'A') is the lower-case letter, so 'W' also matches 'w'; a field holding "W1" or
  // a number does not match, which is why the tooltips ask for an empty field first.
  return t.size() == 1 && (t[0] == upper || t[0] == upper + (u'a' - u'A'));
}

}  // namespace

Form5::Form5(Program& program)
    : TitledWindow(program, "Form5", kId, u"  设置", 4680, 3090),
      Label2(*this, "Label2", ControlKind::Label, {840, 480, 2895, 255},
             u"上岸的Y坐标(鼠标移于上岸处按W键)"),
      Text1(*this, "Text1", ControlKind::TextField, {2040, 720, 495, 270}),
      Label4(*this, "Label4", ControlKind::Label, {240, 720, 1095, 615},
             u"左岸的X坐标(鼠标移于左岸处按A键)"),
      Text3(*this, "Text3", ControlKind::TextField, {1440, 840, 495, 270}),
      Text4(*this, "Text4", ControlKind::TextField, {2640, 840, 495, 270}),
      Label5(*this, "Label5", ControlKind::Label, {3240, 720, 1095, 615},
             u"右岸的X坐标(鼠标移于右岸处按D键)"),
      Text2(*this, "Text2", ControlKind::TextField, {2040, 1080, 495, 270}),
      Label3(*this, "Label3", ControlKind::Label, {960, 1440, 2895, 255},
             u"下岸的Y坐标(鼠标移于下岸处按S键)"),
      Label6(*this, "Label6", ControlKind::Label, {120, 1720, 4215, 255},
             u"球的直径(鼠标移于球左边沿按G后移于右边沿按H键)"),
      Text5(*this, "Text5", ControlKind::TextField, {4320, 1640, 255, 270}),
      Check1(*this, "Check1", ControlKind::CheckBox, {600, 1920, 1575, 255}, u"可能误差时提示"),
      Label7(*this, "Label7", ControlKind::Label, {2400, 1950, 1575, 255}, u"鼠标逗留时间(秒):"),
      Text6(*this, "Text6", ControlKind::TextField, {3960, 1920, 300, 270}),
      Command4(*this, "Command4", ControlKind::Button, {120, 2280, 1575, 255}, u"导入已有设置->"),
      List1(*this, "List1", ControlKind::List, {1800, 2280, 2775, 240}),
      Command5(*this, "Command5", ControlKind::Button, {240, 2640, 1335, 300}, u"使用前次设置"),
      Command1(*this, "Command1", ControlKind::Button, {1680, 2640, 1335, 300}, u"保存当前设置"),
      Command2(*this, "Command2", ControlKind::Button, {3120, 2640, 615, 300}, u"确定"),
      Command3(*this, "Command3", ControlKind::Button, {3840, 2640, 615, 300}, u"取消"),
      // Only a letter typed into a field gives the poll something to do: the program's own
      // texts are numbers.
      Timer2(program.desktop().scheduler(), "Timer2", 1, true, TimerWake::Input),
      file_(program.desktop()) {
  setCaption(u"设置");
  // Four characters hold coordinates up to 9999, two a diameter up to 99, one a dwell time of 0 to
  // 9 seconds.
  for (Control* field : {&Text1, &Text2, &Text3, &Text4}) field->setMaxLength(4);
  Text5.setMaxLength(2);
  Text6.setMaxLength(1);
  Text1.setTooltip(u"若按W键输入坐标,请先清空输入框内的内容!");
  Text3.setTooltip(u"若按A键输入坐标,请先清空输入框内的内容!");
  Text4.setTooltip(u"若按D键输入坐标,请先清空输入框内的内容!");
  Text2.setTooltip(u"若按S键输入坐标,请先清空输入框内的内容!");
  Text5.setTooltip(u"若按G和H键输入坐标,请先清空输入框内的内容!");
  setTabOrder({"Text1", "Text2", "Text3", "Text4", "Text5", "Command1", "Command2", "Command3",
               "Check1", "Command4", "List1", "Command5", "Text6"});
  setFocus("Text1");

  on(WindowEvent::Click, "Command1", [this] { Form5_Command1_Click(); });
  on(WindowEvent::Click, "Command2", [this] { Form5_Command2_Click(); });
  on(WindowEvent::Click, "Command3", [this] { Form5_Command3_Click(); });
  on(WindowEvent::Click, "Command4", [this] { Form5_Command4_Click(); });
  on(WindowEvent::Click, "Command5", [this] { Form5_Command5_Click(); });
  on(WindowEvent::Click, "List1", [this] { Form5_List1_Click(); });
  on(WindowEvent::Click, "Check1", [this] { Check1.setChecked(!Check1.checked()); });
  bindTimer(Timer2, [this] { Form5_Timer2_Timer(); });
}

// With no data file the previous-settings button is disabled; with a file and a calibration
// already in force (nonzero diameter), slot 10 fills the fields at once.
void Form5::load() {
  loadTitleRow();
  if (!file_.exists()) {
    Command5.setEnabled(false);
  } else if (program_.globals().calibration.BallDiameter != 0) {
    loadSlot(kPreviousSlot);
    Command5.setEnabled(true);
  }
  Text6.setText(decimalText(program_.globals().calibration.DwellSeconds));
}

// Each check sees the fields as the checks before it left them, so the chain runs W, S, A, D, then
// the diameter, with focus moving on after each letter.
void Form5::Form5_Timer2_Timer() {
  cursor_ = desktop().cursorPos();
  const std::u16string x = decimalText(cursor_.x);
  const std::u16string y = decimalText(cursor_.y);
  if (holdsLetter(Text1, u'W')) {
    Text1.setText(y);
    setFocus("Text2");
  }
  if (holdsLetter(Text2, u'S')) {
    Text2.setText(y);
    setFocus("Text3");
  }
  if (holdsLetter(Text3, u'A')) {
    Text3.setText(x);
    setFocus("Text4");
  }
  if (holdsLetter(Text4, u'D')) {
    Text4.setText(x);
    setFocus("Text5");
  }
  // G and H both use Text5: G clears it and keeps the left edge's x in the globals, H writes the
  // width. Example: G at x = 300 and H at x = 319 give 19. Since G empties the field first, one
  // tick never acts on both letters.
  i16& gEdgeX = program_.globals().GEdgeX;
  if (holdsLetter(Text5, u'G')) {
    Text5.setText({});
    gEdgeX = sat16(cursor_.x);
  }
  if (holdsLetter(Text5, u'H')) {
    // Taken in long long so that the difference cannot overflow; std::abs lets the edges be
    // pointed at in either order.
    Text5.setText(decimalText(std::abs(static_cast<long long>(gEdgeX) - cursor_.x)));
    setFocus("Command2");
  }
}

// Only the five coordinate fields must be filled before the save dialog opens; the dwell field is
// not required.
void Form5::Form5_Command1_Click() {
  for (const Control* field : {&Text1, &Text2, &Text3, &Text4, &Text5}) {
    if (field->text().empty()) {
      desktop().messageBox(u"不能保存设置,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!");
      return;
    }
  }
  program_.show(FormId::Form6);
}

void Form5::Form5_Command2_Click() {
  const CalibrationResult result = deriveCalibration(
      {Text1.text(), Text2.text(), Text3.text(), Text4.text(), Text5.text(), Text6.text()});
  // A rejection keeps the window open with its fields, and nothing in the globals changes.
  if (const auto* rejection = std::get_if<CalibrationRejection>(&result)) {
    desktop().messageBox(std::u16string(rejection->message));
    return;
  }
  const DerivedCalibration& d = std::get<DerivedCalibration>(result);
  Module1& g = program_.globals();
  g.calibration = {d.BallDiameter,     d.LeftCushionX,        d.RightCushionX,
                   d.TopCushionY,      d.BottomCushionY,      d.MiddlePocketX,
                   d.TopMiddlePocketY, d.BottomMiddlePocketY, d.DwellSeconds};
  g.shot.DwellTicks = d.DwellTicks;

  // The count already stands at its limit: the first tick resets the panel for the new table.
  Form1& panel = program_.form1();
  panel.Timer4.setInterval(1);
  panel.Timer4.setEnabled(true);

  // The previous-settings record goes only into an existing data file, which is not created here;
  // a failed write is reported, but the calibration stays published and the window still closes.
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
  } else if (file_.exists()) {
    SettingsRecord previous;
    previous.Slot = kPreviousSlot;
    previous.Title = kPreviousTitle;
    // The derivation accepted these texts, so each is a number within 16 bits.
    previous.TopY = toInt16(Text1.text()).value_or(0);
    previous.BottomY = toInt16(Text2.text()).value_or(0);
    previous.LeftX = toInt16(Text3.text()).value_or(0);
    previous.RightX = toInt16(Text4.text()).value_or(0);
    previous.Diameter = toInt16(Text5.text()).value_or(0);
    previous.Warn = Check1.checked();
    if (const auto error = file_.writeRecord(previous)) desktop().messageBox(error->message);
  }
  desktop().keepTopmost(panel);
  closeToPanel();
}

void Form5::Form5_Command3_Click() {
  closeToPanel();
}

// Confirm and cancel both leave through here: the panel's button for this window is reset, the
// window unloaded, and the panel activated.
void Form5::closeToPanel() {
  Form1& panel = program_.form1();
  panel.showButtonClosed(kId);
  program_.unload(kId);
  program_.activate(panel);
}

void Form5::Form5_Command4_Click() {
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
    return;
  }
  if (!file_.exists()) {
    desktop().messageBox(u"错误!没有找到存放设置的数据文件!");
    return;
  }
  const TitlesRead read = file_.readTitles();
  if (read.error) desktop().messageBox(read.error->message);
  // A read error is always shown, but only a read that listed nothing ends here; a partial read
  // still fills the list.
  if (read.error && !read.listed) return;
  // Each item carries its slot as data, which the list click hands to loadSlot; disabling the
  // button afterwards keeps a second click from listing the slots twice.
  for (int slot = 1; slot <= kTitledSlotCount; ++slot)
    List1.addItem({decimalText(slot) + u"." + read.titles[slot - 1], slot});
  Command4.setEnabled(false);
}

void Form5::Form5_Command5_Click() {
  if (const auto refusal = file_.refusalOfOddFile()) {
    desktop().messageBox(refusal->message);
    return;
  }
  if (!file_.exists()) {
    desktop().messageBox(u"错误!没有找到保存设置的数据文件!");
    return;
  }
  loadSlot(kPreviousSlot);
}

void Form5::Form5_List1_Click() {
  const int index = List1.listIndex();
  // A click with no selection (a negative index) or past the end loads nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= List1.items().size()) return;
  loadSlot(List1.items()[static_cast<std::size_t>(index)].data);
}

void Form5::loadSlot(int slot) {
  const RecordRead read = file_.readRecord(slot);
  if (const auto* error = std::get_if<DataFileError>(&read)) {
    desktop().messageBox(error->message);
    return;
  }
  const SettingsRecord& r = std::get<SettingsRecord>(read);
  Text1.setText(decimalText(r.TopY));
  Text2.setText(decimalText(r.BottomY));
  Text3.setText(decimalText(r.LeftX));
  Text4.setText(decimalText(r.RightX));
  Text5.setText(decimalText(r.Diameter));
  Check1.setChecked(r.Warn);
  program_.form1().Label2.setText(r.Title);
}

}  // namespace caromin
