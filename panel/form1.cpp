/*
 * Builds the panel window: its picture buttons, status labels and six timers, and the shot planner
 * that those labels and timers serve. A table of four window buttons drives opening and closing. A
 * button's tooltip text is the only record of whether its window is open, and opening the help,
 * about or settings window first closes the other two. Key presses go straight to the planner, and
 * a press on a title piece starts a drag. The quit button closes every other window, then a timer
 * slides the panel off the left edge and ends the program.
 */
#include "panel/form1.h"

#include <array>

#include "platform/text.h"
#include "settings/form5.h"

namespace caromin {

namespace {

/// A window opened and closed by a panel button; the button's tooltip is its state.
struct WindowButton {
  // The window this button opens, and the key that buttonFor searches by.
  FormId window;
  const char* button;
  // The click handler treats any tooltip other than openTip as closed, so the two texts must
  // differ for the toggle to work.
  std::u16string_view closedTip;
  std::u16string_view openTip;
  // Windows closed before this one opens. Only the first closeFirstCount entries are read, so the
  // magnifier's empty array with a count of 0 closes nothing.
  std::array<FormId, 2> closeFirst;
  int closeFirstCount;
};

// Each window appears once, so the first match in buttonFor is the only match.
constexpr std::array<WindowButton, 4> kButtons = {{
    {FormId::Form2, "Image2", u"请先阅读如何使用", u"如何使用", {FormId::Form3, FormId::Form5}, 2},
    {FormId::Form3, "Image3", u"关于", u"已打开[关于]", {FormId::Form2, FormId::Form5}, 2},
    {FormId::Form4, "Image4", u"启用放大镜", u"禁用放大镜", {}, 0},
    {FormId::Form5, "Image5", u"设置", u"正在设置", {FormId::Form2, FormId::Form3}, 2},
}};

// Linear search over the four entries. It returns null for a window with no button;
// showButtonClosed checks for that, while the click handler dereferences the result directly and
// is bound only to ids taken from this table.
const WindowButton* buttonFor(FormId window) {
  for (const WindowButton& b : kButtons)
    if (b.window == window) return &b;
  return nullptr;
}

ControlLook text(Color color) {
  ControlLook look;
  look.foreground = color;
  return look;
}

ControlLook titleLook() {
  ControlLook look;
  look.font = Font{u"华文细黑", 12, true, false, false};
  look.foreground = rgb(255, 255, 255);
  return look;
}

constexpr Color kStatusGreen = rgb(0x00, 0xFF, 0x00);
constexpr Color kRecordCyan = rgb(0x00, 0xFF, 0xFF);
constexpr Color kCoordinateRed = rgb(0xFF, 0x80, 0x80);
constexpr Color kStepOrange = rgb(0xFF, 0xC0, 0x80);

constexpr int kWidth = 4650;
constexpr int kHeight = 1140;
// Each exit-timer tick moves the panel this far left, until its left edge in pixels reaches
// kExitEndPixels.
constexpr int kExitStepTwips = 900;
constexpr float kExitEndPixels = -312;

}  // namespace

// Members are built in their header order, so every control, Timer1 and shot exist before drag_,
// which reads the cursor through shot. The planner receives the step, key, record and countdown
// labels and timers 3 to 6 to drive, plus a function that reads Form5's Text6 each time it is
// called.
Form1::Form1(Program& program)
    : Window(program, "Form1"),
      Image1(*this, "Image1", ControlKind::Image, {0, 0, 2340, 375}, {},
             pictureLook("title_strip")),
      Label1(*this, "Label1", ControlKind::Label, {240, 60, 1935, 255}, u"Caromin", titleLook()),
      Image2(*this, "Image2", ControlKind::Image, {2347, 0, 420, 390}, {},
             pictureLook("button_help")),
      Image3(*this, "Image3", ControlKind::Image, {2767, 0, 435, 390}, {},
             pictureLook("button_about")),
      Image4(*this, "Image4", ControlKind::Image, {3202, 0, 465, 390}, {},
             pictureLook("button_magnifier")),
      Image5(*this, "Image5", ControlKind::Image, {3667, 0, 420, 390}, {},
             pictureLook("button_settings")),
      Image6(*this, "Image6", ControlKind::Image, {4087, 0, 450, 390}, {},
             pictureLook("button_quit")),
      Image7(*this, "Image7", ControlKind::Image, {4508, 0, 135, 390}, {},
             pictureLook("title_end")),
      Image8(*this, "Image8", ControlKind::Image, {0, 360, 4650, 765}, {},
             pictureLook("text_background")),
      Label2(*this, "Label2", ControlKind::Label, {100, 410, 2175, 255}, u"欢迎使用,帮助按\"?\"键!",
             text(kStatusGreen)),
      Label6(*this, "Label6", ControlKind::Label, {2100, 410, 1215, 255},
             std::u16string(prompts::kEmptyRecord), text(kRecordCyan)),
      Label3(*this, "Label3", ControlKind::Label, {3350, 410, 1215, 255}, {}, text(kCoordinateRed)),
      Label4(*this, "Label4", ControlKind::Label, {100, 650, 3495, 255},
             std::u16string(prompts::kEmptyStep), text(kStepOrange)),
      Label7(*this, "Label7", ControlKind::Label, {3720, 650, 855, 255}, u"Time:",
             text(kStepOrange)),
      Label5(*this, "Label5", ControlKind::Label, {100, 890, 4575, 255}, u"按键:",
             text(kStepOrange)),
      Timer1(program.desktop().scheduler(), "Timer1", 1, false),
      // The coordinate line only follows the pointer, and the interpreter's run only waits for
      // the key handler to return: neither needs to poll where the desktop says when.
      Timer2(program.desktop().scheduler(), "Timer2", 50, true, TimerWake::PointerMotion),
      Timer3(program.desktop().scheduler(), "Timer3", 1, true, TimerWake::Deferral),
      Timer4(program.desktop().scheduler(), "Timer4", 10, false),
      Timer5(program.desktop().scheduler(), "Timer5", 10, false),
      Timer6(program.desktop().scheduler(), "Timer6", 10, false),
      shot(program.globals(), program.desktop(),
           {Label4, Label5, Label6, Label7, Timer3, Timer4, Timer5, Timer6},
           [&program] { return program.load<Form5>().Text6.text(); }),
      program_(program),
      drag_(*this, Timer1, program.globals().shot.TrackPoint,
            [this] { return shot.readCursor(); }) {
  setCaption(u"Caromin");
  // All four buttons start in the closed state; the click handler later compares these tooltips to
  // decide whether to open or close.
  for (const WindowButton& b : kButtons) control(b.button)->setTooltip(std::u16string(b.closedTip));
  Image6.setTooltip(u"关闭 Caromin");

  for (const WindowButton& b : kButtons)
    on(WindowEvent::Click, b.button, [this, id = b.window] { Form1_WindowButton_Click(id); });
  on(WindowEvent::Click, "Image6", [this] { Form1_Image6_Click(); });
  on(WindowEvent::Click, "Label7", [this] { Form1_Label7_Click(); });
  // A press on any title piece starts a drag and a release stops it; Timer1 then steps the drag.
  for (const char* handle : {"Image1", "Image7", "Label1"}) {
    on(WindowEvent::MouseDown, handle, [this] { drag_.press(); });
    on(WindowEvent::MouseUp, handle, [this] { drag_.release(); });
  }
  bindTimer(Timer1, [this] { drag_.step(); });
  bindTimer(Timer2, [this] { Form1_Timer2_Timer(); });
  bindTimer(Timer3, [this] { shot.interpret(); });
  bindTimer(Timer4, [this] { shot.dwellTick(); });
  bindTimer(Timer5, [this] { shot.glideTick(); });
  bindTimer(Timer6, [this] { Form1_Timer6_Timer(); });
}

void Form1::load() {
  Desktop& d = desktop();
  // A second copy only shows the message and ends, before it touches any size, place or shot
  // state.
  if (d.previousInstance()) {
    d.messageBox(u"   Caromin 已经运行!   ");
    program_.endProgram();
    return;
  }
  resize(kWidth, kHeight);
  // The drag stays off until a press on the title starts it.
  Timer1.setEnabled(false);
  ShotState& s = program_.globals().shot;
  // The key sequence starts empty and MaxKeyCode at -1, whatever an earlier run left behind.
  s.KeySequence.clear();
  s.MaxKeyCode = -1;
  shot.DonePrompt = prompts::kDone;
  shot.PocketPrompt = prompts::kPocket;
  shot.CushionPrompt = prompts::kCushion;
  // Placed in single precision from the screen's size in twips, as the panel always was.
  const TwipSize screen = d.screenSizeTwips();
  // The panel is 4650 twips wide, so it lands 30 twips in from the right edge. On a screen of
  // 19200 by 10800 twips it sits at 14520, 8805.
  move(round32(static_cast<float>(screen.width) - 4680.0f),
       round32(static_cast<float>(screen.height) - 1995.0f));
  program_.globals().calibration.DwellSeconds = 1;
  Label2.setText(u"欢迎使用,帮助按\"?\"键!");
  Label4.setText(std::u16string(prompts::kEmptyStep));
  Label5.setText(u"按键:");
  s.AimPoint = {};
  d.keepTopmost(*this);
}

bool Form1::onKeyPress(int code) {
  // Every code is narrowed with sat16 and handed to the planner, and true is returned for all of
  // them.
  shot.keyPress(sat16(code));
  return true;
}

void Form1::showButtonClosed(FormId window) {
  if (const WindowButton* b = buttonFor(window))
    control(b->button)->setTooltip(std::u16string(b->closedTip));
}

void Form1::closeWindow(FormId window) {
  // A window that is not loaded is skipped, so its button's tooltip is left as it is.
  if (program_.get(window) == nullptr) return;
  showButtonClosed(window);
  program_.unload(window);
}

void Form1::Form1_WindowButton_Click(FormId window) {
  // The rest of the exclusive group closes first, each through closeWindow, so their buttons also
  // show closed.
  const WindowButton& b = *buttonFor(window);
  for (int i = 0; i < b.closeFirstCount; ++i) closeWindow(b.closeFirst[i]);
  Control& button = *control(b.button);
  // A tooltip equal to the open text means the window is open, so this click closes it and resets
  // the tooltip.
  if (button.tooltip() == b.openTip) {
    button.setTooltip(std::u16string(b.closedTip));
    program_.unload(window);
    return;
  }
  button.setTooltip(std::u16string(b.openTip));
  program_.show(window);
  // The magnifier must not take the keys: shot keys keep reaching the panel.
  if (window == FormId::Form4) program_.activate(*this);
}

void Form1::Form1_Image6_Click() {
  // Every window closes through closeWindow first; only then does the exit timer start sliding the
  // panel.
  for (FormId id : {FormId::Form2, FormId::Form3, FormId::Form4, FormId::Form5}) closeWindow(id);
  Timer6.setEnabled(true);
}

void Form1::Form1_Label7_Click() {
  shot.clearSequence();
}

void Form1::Form1_Timer2_Timer() {
  const CursorPos p = shot.readCursor();
  // For a pointer at 640, 480 this shows "X=640 Y=480".
  Label3.setText(u"X=" + decimalText(p.x) + u" Y=" + decimalText(p.y));
}

void Form1::Form1_Timer6_Timer() {
  // The subtraction in long long with saturation keeps a left edge near the int minimum from
  // wrapping. For example, 14520 becomes 13620 after one tick. The program ends once the left
  // edge, converted to pixels as a float, is at or beyond -312.
  move(sat32(static_cast<long long>(left()) - kExitStepTwips), top());
  if (static_cast<float>(left()) / kTwipsPerPixel <= kExitEndPixels) program_.endProgram();
}

}  // namespace caromin
