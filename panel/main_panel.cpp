/*
 * Builds the main panel and serves as the shot machine's ShotPanel. The machine reads and writes
 * the panel's lines, starts and stops its timers, reads the screen and moves the pointer only
 * through the private overrides at the end of this file. Window buttons come from a table whose
 * tooltip text holds the open or closed state, looked up through program_.say. Key presses go
 * straight to the shot machine. Quitting unloads the other windows and starts the exit timer,
 * which slides the panel left until the program ends.
 */
#include "panel/main_panel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text.h"

namespace caromin {

namespace {

/// A window opened and closed by a panel button; the button's tooltip is its state.
struct WindowButton {
  // The window this button opens, and the key that buttonFor searches by.
  WindowId window;
  const char* button;
  // Text ids rather than strings: each one is passed through program_.say whenever a tooltip is
  // set or compared.
  Text closedTip;
  Text openTip;
  // Windows unloaded before this one opens; only the first closeFirstCount entries are read.
  std::array<WindowId, 2> closeFirst;
  int closeFirstCount;
};

constexpr std::array<WindowButton, 4> kButtons = {{
    {WindowId::Help,
     "Image2",
     Text::HelpTipClosed,
     Text::HelpCaption,
     {WindowId::About, WindowId::Calibration},
     2},
    {WindowId::About,
     "Image3",
     Text::AboutCaption,
     Text::AboutTipOpen,
     {WindowId::Help, WindowId::Calibration},
     2},
    {WindowId::Magnifier, "Image4", Text::MagnifierTipClosed, Text::MagnifierTipOpen, {}, 0},
    {WindowId::Calibration,
     "Image5",
     Text::CalibrationCaption,
     Text::SettingsTipOpen,
     {WindowId::Help, WindowId::About},
     2},
}};

// Null for a window outside the table. showButtonClosed checks for it; toggleWindow does not,
// because it is bound only to table ids.
const WindowButton* buttonFor(WindowId window) {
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

/// The panel's control that shows a line of the shot handling (const or not, as the panel).
template <class Panel>
auto& lineOf(Panel& panel, ShotLine line) {
  // As a template, this one switch serves both the const shown and the non-const show. Countdown,
  // and any value not listed, leaves the switch and gets the countdown label.
  switch (line) {
    case ShotLine::Step:
      return panel.stepLine;
    case ShotLine::Prompt:
      return panel.keyPrompt;
    case ShotLine::Record:
      return panel.recordLine;
    case ShotLine::Status:
      return panel.statusLine;
    case ShotLine::Countdown:
      break;
  }
  return panel.countdown;
}

constexpr int kWidth = 4650;
constexpr int kHeight = 1140;
// Each exit tick moves the panel this far left; slideOut stops once the left edge in pixels
// reaches kExitEndPixels.
constexpr int kExitStepTwips = 900;
constexpr float kExitEndPixels = -312;

}  // namespace

// Members are built in header order, so every control and timer exists before shot receives this
// panel, and shot exists before drag_ reads the cursor through it.
MainPanel::MainPanel(ProgramServices& program)
    : Window(program, "Form1"),
      titleStrip(*this, "Image1", ControlKind::Image, {0, 0, 2340, 375}, {},
                 pictureLook("title_strip")),
      titleLabel(*this, "Label1", ControlKind::Label, {240, 60, 1935, 255}, u"Caromin",
                 titleLook()),
      helpButton(*this, "Image2", ControlKind::Image, {2347, 0, 420, 390}, {},
                 pictureLook("button_help")),
      aboutButton(*this, "Image3", ControlKind::Image, {2767, 0, 435, 390}, {},
                  pictureLook("button_about")),
      magnifierButton(*this, "Image4", ControlKind::Image, {3202, 0, 465, 390}, {},
                      pictureLook("button_magnifier")),
      settingsButton(*this, "Image5", ControlKind::Image, {3667, 0, 420, 390}, {},
                     pictureLook("button_settings")),
      quitButton(*this, "Image6", ControlKind::Image, {4087, 0, 450, 390}, {},
                 pictureLook("button_quit")),
      titleEnd(*this, "Image7", ControlKind::Image, {4508, 0, 135, 390}, {},
               pictureLook("title_end")),
      textBackground(*this, "Image8", ControlKind::Image, {0, 360, 4650, 765}, {},
                     pictureLook("text_background")),
      statusLine(*this, "Label2", ControlKind::Label, {100, 410, 2175, 255},
                 program.say(Text::Welcome), text(kStatusGreen)),
      // The coordinate line takes the room of "X=-1920 Y=-1080" on one line; the Record line
      // keeps that of "Record:31k217" left of it, clear of the status line's text.
      recordLine(*this, "Label6", ControlKind::Label, {1980, 410, 1275, 255},
                 std::u16string(prompts::kEmptyRecord), text(kRecordCyan)),
      coordinateLine(*this, "Label3", ControlKind::Label, {3270, 410, 1365, 255}, {},
                     text(kCoordinateRed)),
      stepLine(*this, "Label4", ControlKind::Label, {100, 650, 3495, 255},
               program.say(Text::StepEmpty), text(kStepOrange)),
      countdown(*this, "Label7", ControlKind::Label, {3720, 650, 855, 255}, u"Time:",
                text(kStepOrange)),
      keyPrompt(*this, "Label5", ControlKind::Label, {100, 890, 4575, 255},
                program.say(Text::KeysLabel), text(kStepOrange)),
      dragTimer(program.desktop().scheduler(), "Timer1", 1, false),
      // The coordinate line only follows the pointer, and the interpreter's run only waits for
      // the key handler to return: neither needs to poll where the desktop says when.
      coordinateTimer(program.desktop().scheduler(), "Timer2", 50, true, TimerWake::PointerMotion),
      interpreterTimer(program.desktop().scheduler(), "Timer3", 1, true, TimerWake::Deferral),
      dwellTimer(program.desktop().scheduler(), "Timer4", 10, false),
      glideTimer(program.desktop().scheduler(), "Timer5", 10, false),
      exitTimer(program.desktop().scheduler(), "Timer6", 10, false),
      shot(program.state(), *this, [&program] { return program.dwellFieldText(); }),
      program_(program),
      drag_(*this, dragTimer, program.state().shot.trackPoint,
            [this] { return shot.readCursor(); }) {
  setCaption(u"Caromin");
  // In a game the click that strikes takes the keyboard; the user may ask for it back.
  shot.onPanelReset = [this] {
    // Checked each time the machine resets the panel, so a change to the preference takes effect
    // at the next reset.
    if (program_.state().preferences.panelFocusAfterShot) program_.reclaimPanelFocus();
  };
  // All four buttons start closed; toggleWindow compares these tooltips against the open text.
  for (const WindowButton& b : kButtons) control(b.button)->setTooltip(program.say(b.closedTip));
  quitButton.setTooltip(program.say(Text::QuitTip));

  // The window id is captured by value, so each handler keeps its own window.
  for (const WindowButton& b : kButtons)
    on(WindowEvent::Click, b.button, [this, id = b.window] { toggleWindow(id); });
  on(WindowEvent::Click, "Image6", [this] { quit(); });
  on(WindowEvent::Click, "Label7", [this] { restartSequence(); });
  // A press on any title piece starts a drag and a release stops it; dragTimer steps the drag in
  // between.
  for (const char* handle : {"Image1", "Image7", "Label1"}) {
    on(WindowEvent::MouseDown, handle, [this] { drag_.press(); });
    on(WindowEvent::MouseUp, handle, [this] { drag_.release(); });
  }
  bindTimer(dragTimer, [this] { drag_.step(); });
  bindTimer(coordinateTimer, [this] { showPointerCoordinates(); });
  bindTimer(interpreterTimer, [this] { shot.interpret(); });
  bindTimer(dwellTimer, [this] { shot.dwellTick(); });
  bindTimer(glideTimer, [this] { shot.glideTick(); });
  bindTimer(exitTimer, [this] { slideOut(); });
}

void MainPanel::load() {
  Desktop& d = desktop();
  // A second copy only shows the message and ends, before any size, place or shot state is set.
  if (d.previousInstance()) {
    d.messageBox(program_.say(Text::AlreadyRunning));
    program_.endProgram();
    return;
  }
  resize(kWidth, kHeight);
  // The drag stays off until a press on the title starts it.
  dragTimer.setEnabled(false);
  ShotState& s = program_.state().shot;
  // The key sequence starts empty and maxKeyCode at -1 at every load.
  s.keySequence.clear();
  s.maxKeyCode = -1;
  shot.donePrompt = program_.say(Text::PromptDone);
  shot.pocketPrompt = program_.say(Text::PromptPocket);
  shot.cushionPrompt = program_.say(Text::PromptCushion);
  // Placed in single precision from the screen's size in twips, as the panel always was.
  const TwipSize screen = d.screenSizeTwips();
  // The panel is 4650 twips wide, so its right edge lands 30 twips inside the screen. On a screen
  // of 19200 by 10800 twips it sits at 14520, 8805.
  move(round32(static_cast<float>(screen.width) - 4680.0f),
       round32(static_cast<float>(screen.height) - 1995.0f));
  program_.state().calibration.dwellSeconds = 1;
  statusLine.setText(program_.say(Text::Welcome));
  stepLine.setText(program_.say(Text::StepEmpty));
  keyPrompt.setText(program_.say(Text::KeysLabel));
  // Any aim point left from before is cleared.
  s.aimPoint = {};
  d.keepTopmost(*this);
}

bool MainPanel::onKeyPress(int code) {
  // Every code is narrowed with sat16 and passed on, and true is returned for all of them.
  shot.keyPress(sat16(code));
  return true;
}

void MainPanel::showButtonClosed(WindowId window) {
  if (const WindowButton* b = buttonFor(window))
    control(b->button)->setTooltip(program_.say(b->closedTip));
}

// Routes the reset through the dwell timer, so it runs in shot.dwellTick like the other dwell
// steps instead of here.
void MainPanel::startAfresh() {
  // The count already stands at its limit: the first tick resets the panel.
  dwellTimer.setInterval(1);
  dwellTimer.setEnabled(true);
}

void MainPanel::toggleWindow(WindowId window) {
  // The rest of the exclusive group is unloaded directly; nothing here touches their tooltips.
  const WindowButton& b = *buttonFor(window);
  for (int i = 0; i < b.closeFirstCount; ++i) program_.unload(b.closeFirst[i]);
  Control& button = *control(b.button);
  // Looked up once, so the comparison and the new tooltip use the same string.
  const std::u16string openTip = program_.say(b.openTip);
  // A tooltip equal to the open text means the window is open. It is unloaded and the method
  // returns with the tooltip not changed here.
  if (button.tooltip() == openTip) {
    program_.unload(window);
    return;
  }
  button.setTooltip(openTip);
  program_.show(window);
  // The magnifier must not take the keys: shot keys keep reaching the panel.
  if (window == WindowId::Magnifier) program_.activate(*this);
}

void MainPanel::quit() {
  // All four windows are unloaded before the slide begins.
  for (WindowId id : {WindowId::Help, WindowId::About, WindowId::Magnifier, WindowId::Calibration})
    program_.unload(id);
  exitTimer.setEnabled(true);
}

void MainPanel::restartSequence() {
  shot.clearSequence();
}

void MainPanel::showPointerCoordinates() {
  const CursorPos p = shot.readCursor();
  // For a pointer at 640, 480 this shows "X=640 Y=480".
  coordinateLine.setText(u"X=" + decimalText(p.x) + u" Y=" + decimalText(p.y));
}

void MainPanel::slideOut() {
  // The subtraction is widened to long long and saturated, so it cannot wrap. For example, 14520
  // becomes 13620 after one tick, and the program ends once the left edge in pixels is at or
  // beyond -312.
  move(sat32(static_cast<long long>(left()) - kExitStepTwips), top());
  if (static_cast<float>(left()) / kTwipsPerPixel <= kExitEndPixels) program_.endProgram();
}

// The shot machine reads and moves the pointer only through these two overrides.
CursorPos MainPanel::pointer() {
  return desktop().cursorPos();
}

void MainPanel::movePointer(ScreenPoint to) {
  desktop().setCursorPos(to.x, to.y);
}

// Returns the label's own text, so the reference reflects any later show on the same line.
const std::u16string& MainPanel::shown(ShotLine line) const {
  return lineOf(*this, line).text();
}

// setText skips the window notification when the text is unchanged.
void MainPanel::show(ShotLine line, std::u16string text) {
  lineOf(*this, line).setText(std::move(text));
}

// Exit, and any value not listed, maps to exitTimer, so the drag and coordinate timers are out of
// the machine's reach.
Timer& MainPanel::timerOf(ShotTimer timer) {
  switch (timer) {
    case ShotTimer::Interpreter:
      return interpreterTimer;
    case ShotTimer::Dwell:
      return dwellTimer;
    case ShotTimer::Glide:
      return glideTimer;
    case ShotTimer::Exit:
      break;
  }
  return exitTimer;
}

void MainPanel::run(ShotTimer timer, bool running) {
  timerOf(timer).setEnabled(running);
}

// The period holds until the machine sets another or startAfresh sets it back to 1.
void MainPanel::setDwellPeriod(int ms) {
  dwellTimer.setInterval(ms);
}

// Returns whatever the desktop returns, which may be no image.
std::optional<ScreenImage> MainPanel::readScreen(PixelRect area) {
  return desktop().readScreen(area);
}

// max(1, …) guards the division when the desktop reports 0 twips per pixel. At 15 twips per pixel,
// a screen of 28800 by 16200 twips gives 1920 by 1080; integer division drops any remainder.
PixelRect MainPanel::screenArea() {
  Desktop& d = desktop();
  const TwipSize size = d.screenSizeTwips();
  const TwipsPerPixel perPixel = d.twipsPerPixel();
  return {0, 0, size.width / std::max(1, perPixel.x), size.height / std::max(1, perPixel.y)};
}

// Drawing and hiding the shot path is left to the desktop.
void MainPanel::showPath(const ShotPath& path) {
  desktop().showShotPath(path);
}

void MainPanel::hidePath() {
  desktop().hideShotPath();
}

}  // namespace caromin
