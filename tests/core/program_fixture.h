#pragma once
// A running program on the fake desktop, for tests of the windows' behaviour: a temporary
// program directory with its DataFiles folder, a virtual clock, a scripted pointer, and a
// record of every label text the program shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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

/// Types the cushion edges and the diameter into the calibration window's fields, and the
/// dwell when one is given; confirms nothing.
inline void fillCalibration(CalibrationWindow& form, std::u16string top, std::u16string bottom,
                            std::u16string left, std::u16string right, std::u16string diameter,
                            std::optional<std::u16string> dwell = std::nullopt) {
  form.typeText("Text1", std::move(top));
  form.typeText("Text2", std::move(bottom));
  form.typeText("Text3", std::move(left));
  form.typeText("Text4", std::move(right));
  form.typeText("Text5", std::move(diameter));
  if (dwell) form.typeText("Text6", std::move(*dwell));
}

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
    fillCalibration(form, top, bottom, left, right, diameter, dwell);
    form.fire(WindowEvent::Click, "Command2");
    wait(10);
  }

  TempDirectory directory;
  LabelRecorder labels;
  FakeDesktop desktop;
  Program program;
};

}  // namespace caromin::testing
