#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "info/about_window.h"
#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "panel/main_panel.h"
#include "program_fixture.h"
#include "settings/calibration_window.h"

namespace caromin {
namespace {

class WindowDragTest : public testing::ProgramTest {
 protected:
  /// Opens the window with its panel button unless it is open (the panel always is).
  Window& open(WindowId id) {
    static constexpr const char* kButton[] = {nullptr, "Image2", "Image3", "Image4", "Image5"};
    if (program.get(id) == nullptr) panel().fire(WindowEvent::Click, kButton[static_cast<int>(id)]);
    Window* window = program.get(id);
    if (window == nullptr) throw std::logic_error("the window did not open");
    return *window;
  }
  /// Puts the pointer (dx, dy) pixels from the window's top-left corner.
  void pointAt(const Window& window, int dx, int dy) {
    pointer(window.left() / 15 + dx, window.top() / 15 + dy);
  }
};

/// A handle of a window: a press there starts the window's drag timer.
struct HandleCase {
  WindowId window;
  const char* handle;  // "" for the window itself
  const char* dragTimer;
};

const std::vector<HandleCase> kHandles = {
    {WindowId::MainPanel, "Image1", "Timer1"},   {WindowId::MainPanel, "Image7", "Timer1"},
    {WindowId::MainPanel, "Label1", "Timer1"},   {WindowId::Help, "Label1", "Timer1"},
    {WindowId::About, "Label1", "Timer1"},       {WindowId::Magnifier, "", "Timer2"},
    {WindowId::Calibration, "Label1", "Timer1"},
};

TEST_F(WindowDragTest, EachWindowFollowsThePointerWhileHeldByItsHandle) {
  start();
  for (const HandleCase& c : kHandles) {
    Window& window = open(c.window);
    SCOPED_TRACE(window.name() + "." + c.handle);
    const Timer& timer = *window.timer(c.dragTimer);
    EXPECT_FALSE(timer.enabled());
    const TwipRect start = window.rect();
    ASSERT_EQ(start.left % 15, 0);
    ASSERT_EQ(start.top % 15, 0);

    // Press and release without moving: the window stays.
    pointAt(window, 20, 5);
    ASSERT_TRUE(window.fire(WindowEvent::MouseDown, c.handle));
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(shot().trackPoint, (ScreenPoint{20, 5}));
    wait(30);
    ASSERT_TRUE(window.fire(WindowEvent::MouseUp, c.handle));
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(window.rect(), start);

    // Held and moved: the window follows at the drag timer's next tick, every 10 ms.
    ASSERT_TRUE(window.fire(WindowEvent::MouseDown, c.handle));
    pointAt(window, 20 + 37, 5 - 11);
    wait(9);
    EXPECT_EQ(window.rect(), start);
    wait(1);
    const TwipRect moved{start.left + 37 * 15, start.top - 11 * 15, start.width, start.height};
    EXPECT_EQ(window.rect(), moved);

    // The pointer runs off the handle and the window; the release there still ends the drag.
    pointer(-300, 2000);
    ASSERT_TRUE(window.fire(WindowEvent::MouseUp, c.handle));
    wait(100);
    EXPECT_EQ(window.rect(), moved);
    EXPECT_FALSE(timer.enabled());
  }
}

TEST_F(WindowDragTest, PressesOffTheHandlesDragNothing) {
  struct Case {
    WindowId window;
    const char* control;
  };
  const std::vector<Case> cases = {
      {WindowId::MainPanel, "Image2"},  {WindowId::MainPanel, "Image3"},
      {WindowId::MainPanel, "Image4"},  {WindowId::MainPanel, "Image5"},
      {WindowId::MainPanel, "Image6"},  {WindowId::MainPanel, "Image8"},
      {WindowId::MainPanel, "Label3"},  {WindowId::MainPanel, "Label7"},
      {WindowId::MainPanel, ""},        {WindowId::Help, "Image1"},
      {WindowId::Help, "Label4"},       {WindowId::Help, ""},
      {WindowId::About, "Image2"},      {WindowId::About, "Label3"},
      {WindowId::Calibration, "Text1"},
  };
  start();
  for (const Case& c : cases) {
    Window& window = open(c.window);
    SCOPED_TRACE(window.name() + "." + c.control);
    const TwipRect before = window.rect();
    pointAt(window, 10, 10);
    EXPECT_FALSE(window.fire(WindowEvent::MouseDown, c.control));
    pointAt(window, 60, 90);
    wait(50);
    EXPECT_EQ(window.rect(), before);
    EXPECT_FALSE(window.timer(c.window == WindowId::Magnifier ? "Timer2" : "Timer1")->enabled());
  }
}

TEST_F(WindowDragTest, OffsetIsRoundedToTheNearestPixelAndTheStepSnapsToPixels) {
  struct Case {
    int edge;       // the window's left (and top) edge in twips before the press
    int pointer;    // the pointer's x (and y) in pixels
    i16 offset;     // trackPoint after the press
    int afterStep;  // the edge after one step without moving the pointer
  };
  const std::vector<Case> cases = {
      {10680, 800, 88, 10680},  // a whole pixel: 712
      {10683, 800, 88, 10680},  // 712.2: offset 87.8 rounds up, where truncation gives 87
      {10687, 800, 88, 10680},  // 712.47
      {10688, 800, 87, 10695},  // 712.53: offset 87.47 rounds down
      {10692, 800, 87, 10695},  // 712.8
      {-3, 5, 5, 0},            // -0.2: offset 5.2
      {-12, 5, 6, -15},         // -0.8: offset 5.8
      {-4680, 0, 312, -4680},   // off the screen's edge, pointer at 0
      {0, -20, -20, 0},         // pointer left of the screen
      // Beyond 16 bits the offset saturates and the window jumps to keep the pointer
      // 32767 pixels from its corner.
      {0, 40000, 32767, 108495},
      {0, -40000, -32768, -108480},
      {0, INT_MIN, -32768, INT_MIN},  // the twip position saturates at 32 bits
  };
  MainPanel& mainPanel = start();
  for (const Case& c : cases) {
    SCOPED_TRACE("edge " + std::to_string(c.edge) + ", pointer " + std::to_string(c.pointer));
    mainPanel.move(c.edge, c.edge);
    shot().trackPoint = {-1, -1};
    pointer(c.pointer, c.pointer);
    mainPanel.fire(WindowEvent::MouseDown, "Label1");
    EXPECT_EQ(shot().trackPoint, (ScreenPoint{c.offset, c.offset}));
    wait(10);
    EXPECT_EQ(mainPanel.left(), c.afterStep);
    EXPECT_EQ(mainPanel.top(), c.afterStep);
    mainPanel.fire(WindowEvent::MouseUp, "Label1");
  }
}

TEST_F(WindowDragTest, DragDuringTheGlideTakesOverTrackPoint) {
  MainPanel& mainPanel = start();
  calibrate(u"100", u"500", u"50", u"900", u"20");
  keyAt('1', 500, 300);
  wait(10);
  keyAt('3', 200, 200);
  wait(10);
  ASSERT_TRUE(mainPanel.glideTimer.enabled());  // the glide runs

  pointAt(mainPanel, 30, 4);
  mainPanel.fire(WindowEvent::MouseDown, "Image1");
  EXPECT_EQ(shot().trackPoint, (ScreenPoint{30, 4}));
  EXPECT_TRUE(mainPanel.glideTimer.enabled());
  mainPanel.fire(WindowEvent::MouseUp, "Image1");
}

/// Where each centred window opens on a screen (twips): the help and about windows
/// (4680 x 3090), the calibration window (4680 x 3930) and the save dialog (4800 x 1335).
struct CentreCase {
  TwipSize screen;
  TwipRect help;
  TwipRect calibration;
  TwipRect saveDialog;
};

const std::vector<CentreCase> kCentres = {
    {{15360, 11520}, {5340, 4215, 4680, 3090}, {5340, 3795, 4680, 3930}, {5280, 5092, 4800, 1335}},
    // Odd differences: the half twip is dropped.
    {{15361, 11521}, {5340, 4215, 4680, 3090}, {5340, 3795, 4680, 3930}, {5280, 5093, 4800, 1335}},
    {{12000, 9000}, {3660, 2955, 4680, 3090}, {3660, 2535, 4680, 3930}, {3600, 3832, 4800, 1335}},
    {{19200, 16200}, {7260, 6555, 4680, 3090}, {7260, 6135, 4680, 3930}, {7200, 7432, 4800, 1335}},
    {{4680, 3090}, {0, 0, 4680, 3090}, {0, -420, 4680, 3930}, {-60, 877, 4800, 1335}},
    // Narrower and lower than the window: equal overhang, halved toward zero, not down.
    {{4000, 3000}, {-340, -45, 4680, 3090}, {-340, -465, 4680, 3930}, {-400, 832, 4800, 1335}},
    {{4001, 3001}, {-339, -44, 4680, 3090}, {-339, -464, 4680, 3930}, {-399, 833, 4800, 1335}},
    {{0, 0}, {-2340, -1545, 4680, 3090}, {-2340, -1965, 4680, 3930}, {-2400, -667, 4800, 1335}},
};

TEST_F(WindowDragTest, CentredWindowsOpenCentredWithTheirTitleRowLaidOut) {
  start();
  for (const CentreCase& c : kCentres) {
    desktop.screen = c.screen;
    SCOPED_TRACE("screen " + std::to_string(c.screen.width) + " x " +
                 std::to_string(c.screen.height));
    for (WindowId id : {WindowId::Help, WindowId::About, WindowId::Calibration}) {
      Window& window = open(id);
      SCOPED_TRACE(window.name());
      EXPECT_EQ(window.rect(), id == WindowId::Calibration ? c.calibration : c.help);
      EXPECT_EQ(window.control("Image1")->rect(), (TwipRect{4365, 0, 315, 315}));
      EXPECT_EQ(window.control("Label1")->rect(), (TwipRect{0, 0, 4365, 300}));
      EXPECT_FALSE(window.timer("Timer1")->enabled());
      if (id != WindowId::Calibration) program.unload(id);
    }
    // The save dialog, opened by the calibration window's save button.
    CalibrationWindow& calibration = openCalibration();
    testing::fillCalibration(calibration, u"150", u"450", u"100", u"700", u"24");
    calibration.fire(WindowEvent::Click, "Command1");
    Window* dialog = program.get(WindowId::SaveRecord);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rect(), c.saveDialog);
    program.unload(WindowId::SaveRecord);
    program.unload(WindowId::Calibration);
  }
}

int windowHeight(WindowId id) {
  return id == WindowId::Calibration ? 3930 : 3090;
}

TEST_F(WindowDragTest, DraggedWindowComesBackCentredWhenOpenedAgain) {
  start();
  for (WindowId id : {WindowId::Help, WindowId::About, WindowId::Calibration}) {
    Window& window = open(id);
    SCOPED_TRACE(window.name());
    const TwipRect centred = window.rect();
    pointAt(window, 100, 10);
    window.fire(WindowEvent::MouseDown, "Label1");
    pointer(150, 120);
    wait(10);
    window.fire(WindowEvent::MouseUp, "Label1");
    ASSERT_EQ(window.rect(), (TwipRect{50 * 15, 110 * 15, 4680, windowHeight(id)}));

    window.fire(WindowEvent::Click, "Image1");
    EXPECT_EQ(open(id).rect(), centred);
    program.unload(id);
  }
}

}  // namespace
}  // namespace caromin
