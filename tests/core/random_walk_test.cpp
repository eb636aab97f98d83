// Keys, clicks, typing, pointer moves and waits in random order, on whatever windows are open:
// the program never crashes (the sanitizer run watches memory and arithmetic), its shot state
// stays one the key interpreter can reach, and the data file always holds whole records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "program_fixture.h"

namespace caromin::testing {
namespace {

class RandomWalk : public ProgramTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  std::mt19937 random{GetParam()};

  int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
  template <class T>
  const T& pickFrom(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))];
  }

  void act() {
    switch (pick(0, 9)) {
      case 0:
      case 1: {
        static const std::vector<int> kKeys = {48,  49, 50,  51, 52, 53, 54,  55, 56, 57, 87,
                                               119, 83, 115, 65, 97, 68, 100, 23, 19, 1,  4};
        // Esc ends the walk, so it comes rarely.
        const int roll = pick(0, 999);
        key(roll == 0 ? 27 : roll < 100 ? pick(-70000, 70000) : pickFrom(kKeys));
        break;
      }
      case 2:
        if (pick(0, 19) == 0)
          pointer(pick(INT32_MIN, INT32_MAX), pick(INT32_MIN, INT32_MAX));
        else
          pointer(pick(-50, 1100), pick(-50, 820));
        break;
      case 3:
        wait(pickFrom(std::vector<int>{1, 10, 20, 50, 100, 1000}));
        break;
      case 4: {
        // A panel button: help, about, magnifier, settings (quit only rarely).
        const int button = pick(0, 400) == 0 ? 6 : pick(2, 5);
        panel().fire(WindowEvent::Click, "Image" + std::to_string(button));
        break;
      }
      case 5:
        calibrateIfOpen();
        break;
      default:
        onSomeWindow();
    }
  }

  /// Fills the calibration window, when it is open, with a table that confirms, and confirms.
  void calibrateIfOpen() {
    CalibrationWindow* form = program.get<CalibrationWindow>();
    if (form == nullptr || !form->visible()) return;
    form->typeText("Text1", decimalText(pick(50, 300)));
    form->typeText("Text2", decimalText(pick(400, 700)));
    form->typeText("Text3", decimalText(pick(20, 200)));
    form->typeText("Text4", decimalText(pick(600, 1000)));
    form->typeText("Text5", decimalText(pick(8, 30)));
    form->typeText("Text6", decimalText(pick(0, 3)));
    form->fire(WindowEvent::Click, pick(0, 3) == 0 ? "Command1" : "Command2");
  }

  /// A click, press, release, double-click or typed text on a control of an open window.
  void onSomeWindow() {
    std::vector<Window*> open;
    for (Window* w : program.windows())
      if (w->visible()) open.push_back(w);
    if (open.empty()) return;
    Window& window = *pickFrom(open);
    std::vector<Control*> controls;
    for (Control* c : window.controls())
      if (&window != &panel() || c->name() != "Image6") controls.push_back(c);  // quit: above
    if (controls.empty()) {
      window.fire(pick(0, 1) == 0 ? WindowEvent::DblClick : WindowEvent::MouseDown, "");
      return;
    }
    Control& c = *pickFrom(controls);
    if (c.kind() == ControlKind::TextField) {
      static const std::vector<std::u16string> kTexts = {
          u"W", u"s",  u"a",   u"D", u"g", u"h", u"150", u"450",      u"100",   u"700", u"24",
          u"0", u"-5", u"1e5", u"x", u"",  u"3", u"7",   u"中文标题", u"99999", u"0.5", u"12a"};
      window.typeText(c.name(), pickFrom(kTexts));
    } else if (c.kind() == ControlKind::List && !c.items().empty()) {
      window.selectItem(c.name(), pick(0, static_cast<int>(c.items().size()) - 1));
    } else {
      static const std::vector<WindowEvent> kEvents = {WindowEvent::Click, WindowEvent::Click,
                                                       WindowEvent::MouseDown, WindowEvent::MouseUp,
                                                       WindowEvent::DblClick};
      window.fire(pickFrom(kEvents), c.name());
    }
  }

  void expectReachableState() {
    static const std::array<i16, 8> kCodes = {-1, 1, 49, 50, 51, 52, 54, 55};
    EXPECT_NE(std::find(kCodes.begin(), kCodes.end(), shot().maxKeyCode), kCodes.end())
        << "MaxKeyCode " << shot().maxKeyCode;
    for (char16_t c : shot().keySequence) EXPECT_TRUE(c >= u'0' && c <= u'7');
    std::error_code error;
    if (std::filesystem::is_regular_file(dataFile(), error)) {
      EXPECT_EQ(std::filesystem::file_size(dataFile()) % 38, 0u);
    }
  }
};

TEST_P(RandomWalk, NeverLeavesTheReachableStates) {
  start();
  int step = 0;
  int armedSteps = 0;  // how much of the walk had a calibration to shoot with
  for (; step < 1500 && !program.ended(); ++step) {
    act();
    if (shot().maxKeyCode != -1) ++armedSteps;
    expectReachableState();
    if (HasFailure()) FAIL() << "seed " << GetParam() << ", step " << step;
  }
  RecordProperty("steps", step);
  RecordProperty("armedSteps", armedSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace caromin::testing
