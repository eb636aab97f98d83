/*
 * Tests the main panel on a fake desktop: where it is placed, the texts, fonts, tooltips and
 * timers its load sets, the coordinate line, the buttons that open and close the help, about,
 * magnifier and calibration windows, and the slide-off exit. Most tests use the ProgramTest
 * fixture, which drives the fake pointer, keys and clock. Tests that need a particular screen
 * before start build their own Session instead. The button tests share the table from buttonCases,
 * so each button's window, its two tooltips and the windows it closes first are stated once and
 * checked from several sides. Timer effects are checked at exact tick boundaries, one millisecond
 * short of an interval and then at it.
 */
#include "panel/main_panel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "info/about_window.h"
#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "platform/text.h"
#include "program_fixture.h"
#include "settings/calibration_window.h"

namespace caromin {
namespace {

using testing::ProgramTest;

/// A program of its own on a fake desktop with the given screen (no data directory needed).
struct Session {
  // The screen must be set before start, because start places the panel from the screen size, as
  // PlacedAtTheBottomRightOfTheScreen checks.
  explicit Session(TwipSize screen) {
    desktop.screen = screen;
    program.start();
  }
  MainPanel& panel() { return program.mainPanel(); }
  // Members are constructed in declaration order, so labels and desktop already exist when program
  // is constructed with references to them; moving program above them would hand it unconstructed
  // objects.
  testing::LabelRecorder labels;
  FakeDesktop desktop;
  Program program{desktop, labels};
};

// With another instance reported, start shows exactly one message, ends the desktop and the
// program, leaves every window hidden and makes no topmost request.
TEST(MainPanelStartTest, SecondInstanceShowsItsMessageShowsNoWindowAndEnds) {
  testing::LabelRecorder labels;
  FakeDesktop desktop;
  desktop.anotherInstanceRunning = true;
  Program program(desktop, labels);
  program.start();

  EXPECT_EQ(desktop.messages, std::vector<std::u16string>{u"   Caromin 已经运行!   "});
  EXPECT_TRUE(desktop.ended);
  EXPECT_TRUE(program.ended());
  // The window's name is streamed into the failure message, so a failing window can be identified.
  for (Window* window : program.windows()) EXPECT_FALSE(window->visible()) << window->name();
  EXPECT_TRUE(desktop.topmostRequests.empty());

  // The panel's always-running timers must not bring it to life afterwards.
  desktop.pointer = {12, 34};
  // 1000 ms spans twenty ticks of the 50 ms coordinate timer, so any timer still acting would have
  // changed a label or shown another message.
  desktop.clock.advance(1000);
  EXPECT_TRUE(labels.changes.empty());
  EXPECT_EQ(desktop.messages.size(), 1u);
}

// The expected corner is the screen width minus 4680 twips and the height minus 1995, e.g. 15360 -
// 4680 = 10680 and 11520 - 1995 = 9525 on a 1024x768 screen at 15 twips per pixel.
TEST(MainPanelStartTest, PlacedAtTheBottomRightOfTheScreen) {
  struct Case {
    TwipSize screen;
    int left;
    int top;
  };
  const std::vector<Case> cases = {
      {{1024 * 15, 768 * 15}, 10680, 9525},
      {{800 * 15, 600 * 15}, 7320, 7005},
      {{1920 * 15, 1080 * 15}, 24120, 14205},
      {{4000, 1500}, -680, -495},  // smaller than the panel: it hangs off the top left
      // Placed in single precision: 20000001 is held as 20000000 before the subtraction.
      {{20000001, 11520}, 19995320, 9525},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height));
    // A fresh program for each case, so the placement is computed from this case's screen at
    // start.
    Session session(c.screen);
    MainPanel& panel = session.panel();
    EXPECT_EQ(panel.rect(), (TwipRect{c.left, c.top, 4650, 1140}));
    EXPECT_TRUE(panel.visible());
    // The freshly placed panel is also the active window.
    EXPECT_EQ(session.program.activeWindow(), &panel);
  }
}

// Fixture for tests that start the program on the default screen through ProgramTest.
class MainPanelTest : public ProgramTest {
 protected:
  /// Closes every window a panel button opens, as the quit button does, without quitting.
  void closeAllButPanel() {
    // The four windows opened by panel buttons, in the same order as buttonCases.
    for (WindowId id :
         {WindowId::Help, WindowId::About, WindowId::Magnifier, WindowId::Calibration})
      program.unload(id);
  }
  /// A calibration the derivation accepts.
  void calibrateTable() { calibrate(u"100", u"500", u"50", u"900", u"20"); }
};

// Checks each named control's rectangle, text and tooltip after load; only Image2 to Image6 carry
// tooltips.
TEST_F(MainPanelTest, LoadSetsTheControlsTextsAndTooltips) {
  struct Case {
    const char* control;
    TwipRect rect;
    std::u16string text;
    std::u16string tooltip;
  };
  const std::vector<Case> cases = {
      {"Image1", {0, 0, 2340, 375}, u"", u""},
      {"Label1", {240, 60, 1935, 255}, u"Caromin", u""},
      {"Image2", {2347, 0, 420, 390}, u"", u"请先阅读如何使用"},
      {"Image3", {2767, 0, 435, 390}, u"", u"关于"},
      {"Image4", {3202, 0, 465, 390}, u"", u"启用放大镜"},
      {"Image5", {3667, 0, 420, 390}, u"", u"设置"},
      {"Image6", {4087, 0, 450, 390}, u"", u"关闭 Caromin"},
      {"Image7", {4508, 0, 135, 390}, u"", u""},
      {"Image8", {0, 360, 4650, 765}, u"", u""},
      {"Label2", {100, 410, 2175, 255}, u"欢迎使用,帮助按\"?\"键!", u""},
      {"Label6", {1980, 410, 1275, 255}, u"Record:", u""},
      {"Label3", {3270, 410, 1365, 255}, u"", u""},
      {"Label4", {100, 650, 3495, 255}, u"步骤:", u""},
      {"Label7", {3720, 650, 855, 255}, u"Time:", u""},
      {"Label5", {100, 890, 4575, 255}, u"按键:", u""},
  };
  MainPanel& mainPanel = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // control returns null for a name it does not know; the ASSERT ends the case before that null
    // is dereferenced.
    const Control* control = mainPanel.control(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->rect(), c.rect);
    EXPECT_EQ(control->text(), c.text);
    EXPECT_EQ(control->tooltip(), c.tooltip);
  }
  // The status line's text is checked only by length: 13 UTF-16 code units.
  EXPECT_EQ(mainPanel.statusLine.text().size(), 13u);
  EXPECT_EQ(mainPanel.titleLabel.look().font, (Font{u"华文细黑", 12, true, false, false}));
}

TEST_F(MainPanelTest, LoadLocksTheShotAndAsksToStayTopmost) {
  // Values a previous run could have left behind; the load sets its own.
  table().dwellSeconds = 7;
  shot().aimPoint = {33, 44};
  shot().maxKeyCode = 7;
  shot().keySequence = u"12";
  MainPanel& mainPanel = start();

  // Only the panel's own form asks to stay topmost during load.
  EXPECT_EQ(desktop.topmostRequests, std::vector<std::string>{"Form1"});
  EXPECT_EQ(table().dwellSeconds, 1);
  EXPECT_EQ(shot().aimPoint, (ScreenPoint{0, 0}));
  EXPECT_EQ(shot().maxKeyCode, -1);
  EXPECT_TRUE(shot().keySequence.empty());

  // After load only the coordinate timer (50 ms) and the interpreter timer (1 ms) run; the drag,
  // dwell, glide and exit timers are set up but stopped.
  struct TimerCase {
    Timer* timer;
    int interval;
    bool running;
  };
  for (const TimerCase& t : std::vector<TimerCase>{{&mainPanel.dragTimer, 1, false},
                                                   {&mainPanel.coordinateTimer, 50, true},
                                                   {&mainPanel.interpreterTimer, 1, true},
                                                   {&mainPanel.dwellTimer, 10, false},
                                                   {&mainPanel.glideTimer, 10, false},
                                                   {&mainPanel.exitTimer, 10, false}}) {
    EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->name();
    EXPECT_EQ(t.timer->enabled(), t.running) << t.timer->name();
  }

  // Locked: digits are refused until a calibration is confirmed.
  pointer(300, 300);
  // Four digit keys at a fixed pointer, then 100 ms of running timers, give the interpreter time
  // to act if it were going to.
  for (int code : {'0', '1', '2', '3'}) key(code);
  wait(100);
  EXPECT_TRUE(shot().keySequence.empty());
  EXPECT_EQ(mainPanel.recordLine.text(), u"Record:");
  // The cursor is not moved either.
  EXPECT_TRUE(desktop.cursorMoves.empty());
}

// The coordinate line changes only on the 50 ms tick: every case checks the old text at 49 ms and
// the new one at 50.
TEST_F(MainPanelTest, CoordinateLineFollowsThePointerEvery50Ms) {
  struct Case {
    int x;
    int y;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {512, 384, u"X=512 Y=384"},
      {0, 0, u"X=0 Y=0"},
      {-5, -1200, u"X=-5 Y=-1200"},
      {1023, 767, u"X=1023 Y=767"},
      // The line shows the pointer as the window system reports it, wider than 16 bits too.
      {70000, -70000, u"X=70000 Y=-70000"},
      {INT_MIN, INT_MAX, u"X=-2147483648 Y=2147483647"},
  };
  MainPanel& mainPanel = start();
  pointer(1, 2);
  // After 49 ms the first tick has not come yet, so the line is still empty.
  wait(49);
  EXPECT_EQ(mainPanel.coordinateLine.text(), u"");
  wait(1);
  EXPECT_EQ(mainPanel.coordinateLine.text(), u"X=1 Y=2");
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    // The text left by the previous case must survive 49 ms, which shows the update comes from the
    // tick and not from the pointer move itself.
    const std::u16string before = mainPanel.coordinateLine.text();
    pointer(c.x, c.y);
    wait(49);
    EXPECT_EQ(mainPanel.coordinateLine.text(), before);
    wait(1);
    EXPECT_EQ(mainPanel.coordinateLine.text(), c.text);
  }
}

/// A panel button and the window it opens and closes.
struct ButtonCase {
  // The control name of the button that toggles the window.
  const char* button;
  WindowId window;
  std::u16string closedTip;
  std::u16string openTip;
  // The windows this button unloads before opening its own; no set contains the magnifier, so it
  // stays open beside any other window.
  std::set<WindowId> closesFirst;
};

// Built once, on first call, and shared by every test that walks the buttons.
const std::vector<ButtonCase>& buttonCases() {
  static const std::vector<ButtonCase> cases = {
      {"Image2",
       WindowId::Help,
       u"请先阅读如何使用",
       u"如何使用",
       {WindowId::About, WindowId::Calibration}},
      {"Image3",
       WindowId::About,
       u"关于",
       u"已打开[关于]",
       {WindowId::Help, WindowId::Calibration}},
      {"Image4", WindowId::Magnifier, u"启用放大镜", u"禁用放大镜", {}},
      {"Image5", WindowId::Calibration, u"设置", u"正在设置", {WindowId::Help, WindowId::About}},
  };
  return cases;
}

// Linear search of buttonCases; a window with no entry throws logic_error, which can only mean a
// mistake in the table.
const ButtonCase& buttonFor(WindowId window) {
  for (const ButtonCase& b : buttonCases())
    if (b.window == window) return b;
  throw std::logic_error("no button for this window");
}

TEST_F(MainPanelTest, TextLinesHaveTheirFontsAndColours) {
  MainPanel& mainPanel = start();
  struct Case {
    const char* control;
    double points;
    bool bold;
    Color text;
  };
  const Case cases[] = {
      {"Label1", 12, true, rgb(255, 255, 255)},     // the title, bold and white
      {"Label2", 9, false, rgb(0x00, 0xFF, 0x00)},  // the status line in green
      {"Label6", 9, false, rgb(0x00, 0xFF, 0xFF)},  // the Record line in cyan
      {"Label3", 9, false, rgb(0xFF, 0x80, 0x80)},  // the coordinates in light red
      {"Label4", 9, false, rgb(0xFF, 0xC0, 0x80)},  // step, countdown and keys in orange
      {"Label7", 9, false, rgb(0xFF, 0xC0, 0x80)}, {"Label5", 9, false, rgb(0xFF, 0xC0, 0x80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const ControlLook& look = mainPanel.control(c.control)->look();
    EXPECT_EQ(look.font.points, c.points);
    EXPECT_EQ(look.font.bold, c.bold);
    EXPECT_EQ(look.foreground, std::optional<Color>(c.text));
  }
}

// The first click opens a visible window and switches the tooltip to its open text; the second
// unloads it and restores the closed text, so each case starts with nothing open.
TEST_F(MainPanelTest, EachButtonOpensAndClosesItsWindowAndItsTooltipTellsWhich) {
  MainPanel& mainPanel = start();
  for (const ButtonCase& b : buttonCases()) {
    SCOPED_TRACE(b.button);
    Control& button = *mainPanel.control(b.button);
    EXPECT_EQ(button.tooltip(), b.closedTip);
    EXPECT_EQ(program.get(b.window), nullptr);

    mainPanel.fire(WindowEvent::Click, b.button);
    ASSERT_NE(program.get(b.window), nullptr);
    EXPECT_TRUE(program.get(b.window)->visible());
    EXPECT_EQ(button.tooltip(), b.openTip);

    mainPanel.fire(WindowEvent::Click, b.button);
    EXPECT_EQ(program.get(b.window), nullptr);
    EXPECT_EQ(button.tooltip(), b.closedTip);
  }
}

// Runs every ordered pair of distinct buttons, twelve in all: open one window, then click the
// other button, and expect the first window gone exactly when it is listed in closesFirst.
TEST_F(MainPanelTest, ButtonClosesTheListedOtherWindowsFirst) {
  MainPanel& mainPanel = start();
  for (const ButtonCase& b : buttonCases()) {
    for (const ButtonCase& other : buttonCases()) {
      if (other.window == b.window) continue;
      SCOPED_TRACE(std::string(other.button) + " open, then " + b.button);
      // Resets between pairs, so a window left open by an earlier pair cannot change the outcome.
      closeAllButPanel();
      mainPanel.fire(WindowEvent::Click, other.button);
      ASSERT_NE(program.get(other.window), nullptr);

      mainPanel.fire(WindowEvent::Click, b.button);
      ASSERT_NE(program.get(b.window), nullptr);
      // When the other window survives, its button must still show its open tooltip.
      const bool closed = b.closesFirst.count(other.window) != 0;
      EXPECT_EQ(program.get(other.window) == nullptr, closed);
      EXPECT_EQ(mainPanel.control(other.button)->tooltip(),
                closed ? other.closedTip : other.openTip);
      EXPECT_EQ(mainPanel.control(b.button)->tooltip(), b.openTip);
    }
  }
}

// Every way each window can be closed must leave its button's tooltip at the closed text and let
// the next click open the window again.
TEST_F(MainPanelTest, EveryWayOfClosingLeavesTheButtonReadyToOpenAgain) {
  struct Case {
    const char* how;
    WindowId window;
    bool panelTakesFocus;  // the window's own ways of closing give the keys back to the panel
    std::function<void()> close;
  };
  constexpr bool kPanelFocus = true;
  constexpr bool kFocusAsIs = false;
  // The window is looked up only when the closure runs, because it does not exist until its button
  // has opened it and program.get returns null before that.
  auto fireOn = [this](WindowId id, WindowEvent event, const char* control) {
    return [this, id, event, control] { program.get(id)->fire(event, control); };
  };
  auto panelButton = [this](const char* button) {
    return [this, button] { panel().fire(WindowEvent::Click, button); };
  };
  const std::vector<Case> cases = {
      {"help: close image", WindowId::Help, kPanelFocus,
       fireOn(WindowId::Help, WindowEvent::Click, "Image1")},
      {"help: link", WindowId::Help, kFocusAsIs,
       fireOn(WindowId::Help, WindowEvent::Click, "Label3")},
      {"help: own button", WindowId::Help, kFocusAsIs, panelButton("Image2")},
      {"help: about button", WindowId::Help, kFocusAsIs, panelButton("Image3")},
      {"help: settings button", WindowId::Help, kFocusAsIs, panelButton("Image5")},
      {"about: close image", WindowId::About, kPanelFocus,
       fireOn(WindowId::About, WindowEvent::Click, "Image1")},
      {"about: own button", WindowId::About, kFocusAsIs, panelButton("Image3")},
      {"about: help button", WindowId::About, kFocusAsIs, panelButton("Image2")},
      {"about: settings button", WindowId::About, kFocusAsIs, panelButton("Image5")},
      {"magnifier: double-click", WindowId::Magnifier, kFocusAsIs,
       fireOn(WindowId::Magnifier, WindowEvent::DblClick, "")},
      {"magnifier: own button", WindowId::Magnifier, kFocusAsIs, panelButton("Image4")},
      {"settings: close image", WindowId::Calibration, kPanelFocus,
       fireOn(WindowId::Calibration, WindowEvent::Click, "Image1")},
      {"settings: cancel", WindowId::Calibration, kPanelFocus,
       fireOn(WindowId::Calibration, WindowEvent::Click, "Command3")},
      {"settings: confirm", WindowId::Calibration, kPanelFocus,
       [this] {
         // Types the same five values calibrateTable uses plus a sixth field of 1, then confirms
         // with Command2.
         CalibrationWindow& form = *program.get<CalibrationWindow>();
         const char* fields[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
         const char16_t* values[] = {u"100", u"500", u"50", u"900", u"20", u"1"};
         for (int i = 0; i < 6; ++i) form.typeText(fields[i], values[i]);
         form.fire(WindowEvent::Click, "Command2");
       }},
      {"settings: own button", WindowId::Calibration, kFocusAsIs, panelButton("Image5")},
      {"settings: help button", WindowId::Calibration, kFocusAsIs, panelButton("Image2")},
      {"settings: about button", WindowId::Calibration, kFocusAsIs, panelButton("Image3")},
  };
  MainPanel& mainPanel = start();
  // Each case first closes all windows and then opens its own through the panel button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const ButtonCase& b = buttonFor(c.window);
    closeAllButPanel();
    mainPanel.fire(WindowEvent::Click, b.button);
    ASSERT_NE(program.get(c.window), nullptr);

    // Focus is checked only for the ways marked kPanelFocus; for the others it is left unchecked.
    if (c.panelTakesFocus) {
      EXPECT_EQ(program.activeWindow(), program.get(c.window));
    }
    c.close();
    EXPECT_EQ(program.get(c.window), nullptr);
    EXPECT_EQ(mainPanel.control(b.button)->tooltip(), b.closedTip);
    if (c.panelTakesFocus) {
      EXPECT_EQ(program.activeWindow(), &mainPanel);
    }

    // Reopening through the same button proves the closed state left nothing stale behind.
    mainPanel.fire(WindowEvent::Click, b.button);
    ASSERT_NE(program.get(c.window), nullptr);
    EXPECT_TRUE(program.get(c.window)->visible());
    EXPECT_EQ(mainPanel.control(b.button)->tooltip(), b.openTip);
  }
  // The only message is the link's: this program directory has no help page.
  EXPECT_EQ(desktop.messages.size(), 1u);
}

// Calibrating first unlocks the digit keys; after Help takes the focus, opening the magnifier
// hands it back to the panel, so a digit typed next reaches the key sequence.
TEST_F(MainPanelTest, MagnifierButtonGivesTheFocusBackToThePanel) {
  MainPanel& mainPanel = start();
  calibrateTable();
  mainPanel.fire(WindowEvent::Click, "Image2");
  EXPECT_EQ(program.activeWindow(), program.get<HelpWindow>());  // an opened window takes it

  mainPanel.fire(WindowEvent::Click, "Image4");
  EXPECT_TRUE(program.get<Magnifier>()->visible());
  EXPECT_EQ(program.activeWindow(), &mainPanel);
  keyAt('1', 400, 300);
  EXPECT_EQ(shot().keySequence, u"1");
}

// Both ways slide the panel left by 900 twips every 10 ms until left / 15 <= -312. For example
// 10680 - 17 * 900 = -4620 is -308 pixels, so a 17th step is not enough, and the 18th gives -5520,
// which is -368 pixels.
TEST_F(MainPanelTest, QuitAndEscSlideThePanelOffTheLeftEdgeAndEnd) {
  struct Case {
    TwipSize screen;
    std::vector<const char*> open;
    int ticks;                // 10 ms slide steps of 900 twips until left / 15 <= -312
    bool saveDialog = false;  // the calibration window's save dialog is open as well
    bool esc = false;         // Esc on the panel instead of the quit button
  };
  // The panel's start is the screen width minus 4680, so the 1700-pixel case starts at 25500
  // twips: 25500 - 33 * 900 = -4200 (-280 px) and 25500 - 34 * 900 = -5100 (-340 px).
  const std::vector<Case> cases = {
      {{1024 * 15, 768 * 15}, {}, 18},                    // 10680 -> -5520
      {{1024 * 15, 768 * 15}, {"Image2", "Image4"}, 18},  //
      {{1024 * 15, 768 * 15}, {"Image3", "Image4"}, 18},
      {{1024 * 15, 768 * 15}, {"Image5", "Image4"}, 18},
      {{800 * 15, 600 * 15}, {"Image5"}, 14},  // 7320 -> -5280
      {{800 * 15, 600 * 15}, {"Image5", "Image4"}, 14, true},
      {{1800, 11520}, {}, 2},  // -2880 -> -4680: exactly -312 pixels ends it
      {{1, 11520}, {}, 1},     // starts at -4679 twips, just inside: one step ends it
      // Esc leaves the other windows as they are: 1700 px -> -280 px after 33 steps, -340 after 34.
      {{1700 * 15 + 4680, 768 * 15}, {}, 34, false, true},
      {{1024 * 15, 768 * 15}, {"Image3", "Image4"}, 18, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + " wide, " + std::to_string(c.open.size()) +
                 " windows open" + (c.esc ? ", Esc" : ""));
    Session session(c.screen);
    MainPanel& mainPanel = session.panel();
    for (const char* button : c.open) mainPanel.fire(WindowEvent::Click, button);
    // Five fields of 100 and Command1 open the save dialog, so the quit must also remove a dialog
    // that belongs to another window.
    if (c.saveDialog) {
      CalibrationWindow& settings = *session.program.get<CalibrationWindow>();
      for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        settings.typeText(field, u"100");
      settings.fire(WindowEvent::Click, "Command1");
      ASSERT_NE(session.program.get(WindowId::SaveRecord), nullptr);
    }
    const int top = mainPanel.top();
    const int left = mainPanel.left();

    // A snapshot of the open windows: Esc must leave it unchanged, while the quit button leaves
    // only the panel and resets every button's tooltip.
    const std::vector<Window*> windows = session.program.windows();
    if (c.esc) {
      mainPanel.pressKey(27);
      EXPECT_EQ(session.program.windows(), windows);
    } else {
      mainPanel.fire(WindowEvent::Click, "Image6");
      EXPECT_EQ(session.program.windows(), std::vector<Window*>{&mainPanel});
      for (const ButtonCase& b : buttonCases())
        EXPECT_EQ(mainPanel.control(b.button)->tooltip(), b.closedTip) << b.button;
    }

    // One step short of the end: not ended yet, left moved exactly 900 twips per step, top
    // unchanged.
    session.desktop.clock.advance(10 * (c.ticks - 1));
    EXPECT_FALSE(session.desktop.ended);
    EXPECT_EQ(mainPanel.left(), left - 900 * (c.ticks - 1));
    EXPECT_EQ(mainPanel.top(), top);
    // The final 10 ms step ends the program, and the left edge is past -312 pixels.
    session.desktop.clock.advance(10);
    EXPECT_TRUE(session.desktop.ended);
    EXPECT_EQ(mainPanel.left(), left - 900 * c.ticks);
    EXPECT_LE(mainPanel.left(), -312 * 15);
    // 100 ms more shows the slide has stopped once the program ended.
    session.desktop.clock.advance(100);
    EXPECT_EQ(mainPanel.left(), left - 900 * c.ticks);
  }
}

}  // namespace
}  // namespace caromin
