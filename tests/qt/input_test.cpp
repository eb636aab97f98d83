// What the user does to the widgets reaches the window models: keys, clicks on pictures and
// buttons, typing into fields, the check box, the list, dragging by a title, double-clicks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionButton>
#include <string>
#include <vector>

#include "bound_program.h"
#include "platform/qt/form_widget.h"
#include "settings/calibration_window.h"

namespace caromin {
namespace {

using testing::BoundProgram;
using testing::BoundProgramTest;
using testing::q;

class InputTest : public BoundProgramTest {};

TEST(KeyCodeTest, TypedCharacterCtrlLetterEscOrNothing) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int code;
  };
  const std::vector<Case> cases = {
      {Qt::Key_0, Qt::NoModifier, "0", '0'},
      {Qt::Key_1, Qt::NoModifier, "1", '1'},
      {Qt::Key_9, Qt::NoModifier, "9", '9'},
      {Qt::Key_1, Qt::KeypadModifier, "1", '1'},
      {Qt::Key_W, Qt::NoModifier, "w", 'w'},
      {Qt::Key_W, Qt::ShiftModifier, "W", 'W'},
      {Qt::Key_A, Qt::NoModifier, "a", 'a'},
      {Qt::Key_D, Qt::ShiftModifier, "D", 'D'},
      {Qt::Key_Question, Qt::ShiftModifier, "?", '?'},
      {Qt::Key_Space, Qt::NoModifier, " ", ' '},
      // Ctrl+letter is the letter's place in the alphabet, whatever text the platform gives.
      {Qt::Key_A, Qt::ControlModifier, QString(QChar(1)), 1},
      {Qt::Key_D, Qt::ControlModifier, QString(QChar(4)), 4},
      {Qt::Key_S, Qt::ControlModifier, QString(QChar(19)), 19},
      {Qt::Key_W, Qt::ControlModifier, QString(QChar(23)), 23},
      {Qt::Key_W, Qt::ControlModifier, "", 23},
      {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(23)), 23},
      {Qt::Key_Z, Qt::ControlModifier, "", 26},
      {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), 27},
      {Qt::Key_Escape, Qt::NoModifier, "", 27},
      // Keys that type nothing.
      {Qt::Key_Shift, Qt::ShiftModifier, "", 0},
      {Qt::Key_Control, Qt::ControlModifier, "", 0},
      {Qt::Key_F1, Qt::NoModifier, "", 0},
      {Qt::Key_Left, Qt::NoModifier, "", 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(keyCode(event), c.code)
        << "key " << static_cast<int>(c.key) << " text " << c.text.toStdString();
  }
}

TEST_F(InputTest, DigitsTypedOnThePanelReachTheShot) {
  start();
  FormWidget& form = formOf(panel());
  pointer(300, 200);
  // Locked until a calibration is confirmed: the digit is not taken.
  QTest::keyClick(&form, '1');
  wait(10);
  EXPECT_EQ(widget<QLabel>(panel(), "Label6").text(), "Record:");

  calibrate();
  QTest::keyClick(&form, '1');
  wait(10);
  EXPECT_EQ(widget<QLabel>(panel(), "Label6").text(), "Record:1");
  EXPECT_EQ(widget<QLabel>(panel(), "Label4").text(), q(u"步骤:目标球->"));
  EXPECT_EQ(program.state().shot.targetBall, (ScreenPoint{300, 200}));
}

TEST_F(InputTest, NudgeKeysOnThePanelMoveThePointer) {
  start();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    CursorPos after;  // from (300, 200)
  };
  const std::vector<Case> cases = {
      {Qt::Key_W, Qt::NoModifier, {300, 199}},      {Qt::Key_S, Qt::NoModifier, {300, 201}},
      {Qt::Key_A, Qt::NoModifier, {299, 200}},      {Qt::Key_D, Qt::NoModifier, {301, 200}},
      {Qt::Key_W, Qt::ShiftModifier, {300, 199}},   {Qt::Key_W, Qt::ControlModifier, {300, 190}},
      {Qt::Key_S, Qt::ControlModifier, {300, 210}}, {Qt::Key_A, Qt::ControlModifier, {290, 200}},
      {Qt::Key_D, Qt::ControlModifier, {310, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    pointer(300, 200);
    QTest::keyClick(&formOf(panel()), c.key, c.modifiers);
    EXPECT_EQ(desktop.pointer, c.after);
  }
  // A key that types nothing never reaches the panel: every key the panel hears takes the aim
  // point from the pointer, and this one leaves it where W put it.
  pointer(300, 200);
  QTest::keyClick(&formOf(panel()), Qt::Key_W);
  pointer(500, 500);
  for (Qt::Key silent : {Qt::Key_F1, Qt::Key_Shift, Qt::Key_Left})
    QTest::keyClick(&formOf(panel()), silent);
  EXPECT_EQ(program.state().shot.aimPoint, (ScreenPoint{300, 199}));
}

TEST_F(InputTest, EscOnThePanelSlidesItOffAndTheWidgetFollows) {
  start();
  FormWidget& form = formOf(panel());
  ASSERT_EQ(form.pos(), QPoint(712, 635));
  QTest::keyClick(&form, Qt::Key_Escape);
  // Each 10 ms tick moves the panel 900 twips (60 pixels) to the left.
  wait(10);
  EXPECT_EQ(form.pos(), QPoint(652, 635));
  wait(10);
  EXPECT_EQ(form.pos(), QPoint(592, 635));
}

TEST_F(InputTest, PictureButtonClickOpensItsWindow) {
  start();
  struct Case {
    std::string button;
    WindowId id;
  };
  for (const Case& c : std::vector<Case>{{"Image2", WindowId::Help},
                                         {"Image3", WindowId::About},
                                         {"Image4", WindowId::Magnifier},
                                         {"Image5", WindowId::Calibration}}) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(program.get(c.id), nullptr);
    click(panel(), c.button);
    ASSERT_NE(program.get(c.id), nullptr);
    EXPECT_TRUE(program.get(c.id)->visible());
    EXPECT_TRUE(formOf(*program.get(c.id)).isVisible());
    program.unload(c.id);
  }
}

TEST_F(InputTest, ReleaseAwayFromAPictureIsNoClick) {
  start();
  QWidget& about = widget(panel(), "Image3");
  QTest::mousePress(&about, Qt::LeftButton);
  QTest::mouseRelease(&about, Qt::LeftButton, {}, QPoint(-5, about.height() / 2));
  EXPECT_EQ(program.get(WindowId::About), nullptr);

  // Through the window, as the window system delivers it: pressed on the picture, released
  // outside the panel.
  QWindow* window = formOf(panel()).windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mousePress(window, Qt::LeftButton, {}, about.geometry().center());
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(-40, -40));
  EXPECT_EQ(program.get(WindowId::About), nullptr);

  QTest::mousePress(window, Qt::LeftButton, {}, about.geometry().center());
  QTest::mouseRelease(window, Qt::LeftButton, {}, about.geometry().center());
  EXPECT_NE(program.get(WindowId::About), nullptr);
}

TEST_F(InputTest, DoubleClickOnAPictureIsOneClick) {
  start();
  QWindow* window = formOf(panel()).windowHandle();
  ASSERT_NE(window, nullptr);
  // A second click would close the window again.
  QTest::mouseDClick(window, Qt::LeftButton, {}, widget(panel(), "Image3").geometry().center());
  ASSERT_NE(program.get(WindowId::About), nullptr);
  EXPECT_TRUE(formOf(*program.get(WindowId::About)).isVisible());
}

TEST_F(InputTest, TypingIntoACalibrationFieldSetsTheModelsTextWithinItsLimit) {
  start();
  auto& form = static_cast<CalibrationWindow&>(openCalibration());
  struct Case {
    std::string field;
    QString typed;
    std::u16string held;
  };
  const std::vector<Case> cases = {
      {"Text1", "123", u"123"},
      {"Text2", "123456", u"1234"},  // four characters at most
      {"Text5", "987", u"98"},       // two
      {"Text6", "75", u"7"},         // one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    typeOver(form, c.field, c.typed);
    EXPECT_EQ(form.control(c.field)->text(), c.held);
    EXPECT_EQ(widget<QLineEdit>(form, c.field).text(), q(c.held));
  }
  // Erasing a character reaches the model too.
  QTest::keyClick(&widget<QLineEdit>(form, "Text1"), Qt::Key_Backspace);
  EXPECT_EQ(form.topField.text(), u"12");
}

TEST_F(InputTest, CapturedCoordinatesShowInTheFieldsAndTheFocusMovesOn) {
  start();
  auto& form = static_cast<CalibrationWindow&>(openCalibration());
  // The focus goes to a widget once its window is on the screen: the first field.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&formOf(form)));
  EXPECT_EQ(formOf(form).focusWidget(), &widget(form, "Text1"));
  struct Step {
    std::string field;
    char key;
    CursorPos at;
    std::u16string shown;
    std::string nextFocus;
  };
  const std::vector<Step> steps = {
      {"Text1", 'w', {250, 130}, u"130", "Text2"},    // top cushion: the pointer's Y
      {"Text2", 'S', {251, 560}, u"560", "Text3"},    // bottom cushion: Y
      {"Text3", 'a', {45, 300}, u"45", "Text4"},      // left cushion: X
      {"Text4", 'D', {980, 301}, u"980", "Text5"},    // right cushion: X
      {"Text5", 'g', {100, 400}, u"", ""},            // a ball's left edge: remembered
      {"Text5", 'h', {119, 400}, u"19", "Command2"},  // its right edge: the diameter
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.field + " " + s.key);
    pointer(s.at.x, s.at.y);
    QLineEdit& edit = widget<QLineEdit>(form, s.field);
    QTest::keyClick(&edit, s.key);
    EXPECT_EQ(form.control(s.field)->text().size(), 1u);
    wait(10);
    EXPECT_EQ(form.control(s.field)->text(), s.shown);
    EXPECT_EQ(edit.text(), q(s.shown));
    if (!s.nextFocus.empty()) {
      EXPECT_EQ(form.focusedControl(), s.nextFocus);
      EXPECT_EQ(formOf(form).focusWidget(), &widget(form, s.nextFocus));
    }
  }
}

TEST_F(InputTest, TheProgramFollowsTheWindowTheDesktopActivates) {
  start();
  Window& calibration = openCalibration();
  FormWidget& panelForm = formOf(panel());
  FormWidget& calibrationForm = formOf(calibration);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panelForm));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&calibrationForm));

  // The user clicks one window, then the other.
  for (int round = 0; round < 2; ++round) {
    panelForm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panelForm));
    EXPECT_EQ(program.activeWindow(), &panel());
    calibrationForm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calibrationForm));
    EXPECT_EQ(program.activeWindow(), &calibration);
  }
}

TEST_F(InputTest, TheMagnifierLeavesTheKeysWithThePanel) {
  start();
  FormWidget& panelForm = formOf(panel());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panelForm));
  click(panel(), "Image4");
  Window* magnifier = program.get(WindowId::Magnifier);
  ASSERT_NE(magnifier, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&formOf(*magnifier)));
  QCoreApplication::processEvents();
  QWidget* active = QApplication::activeWindow();
  EXPECT_EQ(active, &panelForm) << "active: "
                                << (active ? active->objectName().toStdString() : "none");
  ASSERT_NE(program.activeWindow(), nullptr);
  EXPECT_EQ(program.activeWindow()->name(), "Form1");
}

TEST_F(InputTest, TabMovesTheFocusInTheWindowsOwnOrderAndTheModelHearsIt) {
  start();
  Window& form = openCalibration();
  FormWidget& shown = formOf(form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  shown.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
  ASSERT_EQ(form.focusedControl(), "Text1");
  // "Use the previous settings" is disabled without a data file: the focus passes it by.
  // After the last control the focus goes round to the first.
  const std::vector<std::string> order = {
      "Text2",    "Text3", "Text4", "Text5",  "Command1", "Command2", "Command3", "Check1",
      "Command4", "List1", "Text6", "Check2", "Check3",   "Check4",   "Command6", "Text1"};
  for (const std::string& next : order) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.focusedControl(), next);
    const QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused ? focused->objectName().toStdString() : "none", next);
  }
}

/// The middle of a check box's square, where a user clicks it.
QPoint indicatorCentre(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center();
}

TEST_F(InputTest, CheckBoxClickTogglesTheModelOnce) {
  start();
  auto& form = static_cast<CalibrationWindow&>(openCalibration());
  auto& box = widget<QCheckBox>(form, "Check1");
  ASSERT_FALSE(form.warnCheck.checked());
  for (bool expected : {true, false, true}) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, indicatorCentre(box));
    EXPECT_EQ(form.warnCheck.checked(), expected);
    EXPECT_EQ(box.isChecked(), expected);
  }
  // By the keyboard as well.
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_FALSE(form.warnCheck.checked());
  EXPECT_FALSE(box.isChecked());
}

TEST_F(InputTest, ChoosingAListItemLoadsItsSlot) {
  storeRecord({3, u"三号台", 110, 420, 60, 880, 18, true});
  storeRecord({7, u"七号台", 111, 421, 61, 881, 19, false});
  start();
  struct Case {
    char key;  // typed on the list: picks the item that starts with it
    int index;
    QString top, bottom, left, right, diameter;
    bool warn;
    std::u16string title;
  };
  const std::vector<Case> cases = {
      {'3', 2, "110", "420", "60", "880", "18", true, u"三号台"},
      {'7', 6, "111", "421", "61", "881", "19", false, u"七号台"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh window each time: typed letters within a moment add up to one search.
    auto& form = static_cast<CalibrationWindow&>(openCalibration());
    click(form, "Command4");
    auto& list = widget<QComboBox>(form, "List1");
    ASSERT_EQ(list.count(), 9);
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.currentIndex(), c.index);
    EXPECT_EQ(form.recordList.listIndex(), c.index);
    EXPECT_EQ(widget<QLineEdit>(form, "Text1").text(), c.top);
    EXPECT_EQ(widget<QLineEdit>(form, "Text2").text(), c.bottom);
    EXPECT_EQ(widget<QLineEdit>(form, "Text3").text(), c.left);
    EXPECT_EQ(widget<QLineEdit>(form, "Text4").text(), c.right);
    EXPECT_EQ(widget<QLineEdit>(form, "Text5").text(), c.diameter);
    EXPECT_EQ(widget<QCheckBox>(form, "Check1").isChecked(), c.warn);
    EXPECT_EQ(form.topField.text(), c.top.toStdU16String());
    EXPECT_EQ(form.warnCheck.checked(), c.warn);
    // The slot's title goes to the panel's status line.
    EXPECT_EQ(widget<QLabel>(panel(), "Label2").text().trimmed(), q(c.title));
    click(form, "Command3");
  }
}

struct DragCase {
  std::string opener;  // panel button; "" for the panel itself
  WindowId id;
  std::string handle;
};

/// Presses on the handle ("" for the window itself) as the window system delivers it, moves
/// the fake pointer by (30, 20) physical pixels and lets one drag tick run: the widget must
/// have moved by that much in logical units. Then releases far outside the window: nothing
/// moves any more.
void dragAndCheck(BoundProgram& bound, const DragCase& c, double ratio) {
  if (!c.opener.empty()) bound.click(bound.panel(), c.opener);
  Window* window = bound.program.get(c.id);
  ASSERT_NE(window, nullptr);
  FormWidget& form = bound.formOf(*window);
  QWindow* handle = form.windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPoint press =
      c.handle.empty() ? form.rect().center() : bound.widget(*window, c.handle).geometry().center();
  const QPoint before = form.pos();
  // The pointer on the handle, in physical pixels.
  const int x = window->left() / 15 + 10;
  const int y = window->top() / 15 + 5;
  bound.pointer(x, y);
  QTest::mousePress(handle, Qt::LeftButton, {}, press);
  bound.pointer(x + 30, y + 20);
  bound.wait(10);
  const QPoint moved(static_cast<int>(30 / ratio), static_cast<int>(20 / ratio));
  EXPECT_EQ(form.pos(), before + moved);

  // Released far outside the window: the release still ends the drag.
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-200, -200));
  bound.pointer(x + 200, y + 100);
  bound.wait(50);
  EXPECT_EQ(form.pos(), before + moved);
}

TEST(DragTest, PressOnTheTitleMovesTheWindowWithThePointerUntilTheRelease) {
  const std::vector<DragCase> cases = {
      {"", WindowId::MainPanel, "Label1"},          // the panel by its title text
      {"", WindowId::MainPanel, "Image7"},          // ... or the end of its title strip
      {"Image5", WindowId::Calibration, "Label1"},  // the calibration window by its title
      {"Image2", WindowId::Help, "Label1"},         // the help window
      {"Image4", WindowId::Magnifier, ""},          // the magnifier anywhere
  };
  for (double ratio : {1.0, 2.0})
    for (const DragCase& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.id) + 1) + " " + c.handle + " ratio " +
                   std::to_string(ratio));
      BoundProgram bound(ratio);
      bound.start();
      dragAndCheck(bound, c, ratio);
      BoundProgram::flushDeletes();
    }
}

TEST_F(InputTest, DoubleClickClosesTheMagnifier) {
  start();
  click(panel(), "Image4");
  Window* magnifier = program.get(WindowId::Magnifier);
  ASSERT_NE(magnifier, nullptr);
  QPointer<FormWidget> shown = &formOf(*magnifier);
  QWindow* window = shown->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(80, 80));
  EXPECT_EQ(program.get(WindowId::Magnifier), nullptr);
  EXPECT_EQ(widget(panel(), "Image4").toolTip(), q(u"启用放大镜"));
  EXPECT_TRUE(shown.isNull() || !shown->isVisible());
  flushDeletes();
  EXPECT_TRUE(shown.isNull());
  // The button opens it again.
  click(panel(), "Image4");
  EXPECT_NE(program.get(WindowId::Magnifier), nullptr);
}

}  // namespace
}  // namespace caromin
