#pragma once
// A running program on the fake desktop, for tests of the windows' behaviour: a temporary
// program directory with its DataFiles folder, a virtual clock, a scripted pointer, and a
// record of every label text the program shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel/main_panel.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "program/program.h"
#include "settings/calibration_window.h"

namespace caromin::testing {

/// Records each label text as it changes: "Form1.Label4=步骤:目标球->".
class LabelRecorder final : public WindowObserver {
 public:
  std::vector<std::u16string> changes;
  void controlChanged(Control& control, ControlProperty property) override {
    if (property != ControlProperty::Text || control.kind() != ControlKind::Label) return;
    std::u16string name(control.window().name().begin(), control.window().name().end());
    std::u16string field(control.name().begin(), control.name().end());
    changes.push_back(name + u"." + field + u"=" + control.text());
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(Language language = Language::Chinese)
      : desktop(directory.path()), program(desktop, labels, language) {
    std::filesystem::create_directory(directory.path() / "DataFiles");
  }

  std::filesystem::path dataFile() const { return directory.path() / "DataFiles" / "Data.dat"; }

  /// Starts the program: the main panel loads and shows.
  MainPanel& start() {
    program.start();
    return program.mainPanel();
  }
  MainPanel& panel() { return program.mainPanel(); }
  ShotState& shot() { return program.state().shot; }
  TableCalibration& table() { return program.state().calibration; }

  void pointer(int x, int y) { desktop.pointer = {x, y}; }
  void key(int code) { panel().pressKey(code); }
  /// Points at (x, y) and types the key there.
  void keyAt(int code, int x, int y) {
    pointer(x, y);
    key(code);
  }
  void wait(int ms) { desktop.clock.advance(ms); }

  /// Opens the calibration window with the panel's settings button.
  CalibrationWindow& openCalibration() {
    if (program.get<CalibrationWindow>() == nullptr || !program.get<CalibrationWindow>()->visible())
      panel().fire(WindowEvent::Click, "Image5");
    return *program.get<CalibrationWindow>();
  }

  /// Types the six fields of the calibration window and confirms; the panel is reset on the
  /// next tick.
  void calibrate(const std::u16string& top, const std::u16string& bottom,
                 const std::u16string& left, const std::u16string& right,
                 const std::u16string& diameter, const std::u16string& dwell = u"1") {
    CalibrationWindow& form = openCalibration();
    form.typeText("Text1", top);
    form.typeText("Text2", bottom);
    form.typeText("Text3", left);
    form.typeText("Text4", right);
    form.typeText("Text5", diameter);
    form.typeText("Text6", dwell);
    form.fire(WindowEvent::Click, "Command2");
    wait(10);
  }

  TempDirectory directory;
  LabelRecorder labels;
  FakeDesktop desktop;
  Program program;
};

}  // namespace caromin::testing
