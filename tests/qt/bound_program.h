#pragma once
// The real program on the fake desktop, shown through the Qt binding: every window model is
// mirrored into a FormWidget, and tests drive it with synthetic mouse and key events on those
// widgets. Time is the fake desktop's virtual clock: a test advances it, nothing waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "panel/main_panel.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/qt/form_widget.h"
#include "platform/qt/window_binding.h"
#include "program/program.h"
#include "qt_printers.h"
#include "settings/data_file.h"

namespace caromin::testing {

/// A program whose windows are Qt widgets, built in the order the desktop program builds
/// them. `ratio` is the device pixel ratio the binding assumes.
struct BoundProgram {
  explicit BoundProgram(double ratio = 1.0, Language language = Language::Chinese)
      : binding(PixelScale(ratio)), desktop(directory.path()), program(desktop, binding, language) {
    std::filesystem::create_directory(directory.path() / "DataFiles");
  }

  MainPanel& start() {
    program.start();
    return program.mainPanel();
  }
  MainPanel& panel() { return program.mainPanel(); }

  /// The widget showing `window`; throws when there is none, which fails the test.
  FormWidget& formOf(const Window& window) {
    FormWidget* form = binding.form(window);
    if (form == nullptr) throw std::logic_error("no widget for " + window.name());
    return *form;
  }

  /// The widget of a control, as the widget class it must be.
  template <class W = QWidget>
  W& widget(const Window& window, const std::string& control) {
    QWidget* w = formOf(window).controlWidget(control);
    if (w == nullptr) throw std::logic_error("no widget for " + window.name() + "." + control);
    W* typed = qobject_cast<W*>(w);
    if (typed == nullptr)
      throw std::logic_error(window.name() + "." + control + " is a " +
                             w->metaObject()->className());
    return *typed;
  }

  /// A left click in the middle of a control's widget.
  void click(const Window& window, const std::string& control) {
    QTest::mouseClick(&widget(window, control), Qt::LeftButton);
  }

  /// Replaces a field's text by typing, as a user selects all and types over it.
  void typeOver(const Window& window, const std::string& field, const QString& text) {
    QLineEdit& edit = widget<QLineEdit>(window, field);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, text);
  }

  /// Opens the calibration window with the panel's settings button.
  Window& openCalibration() {
    click(panel(), "Image5");
    Window* form = program.get(WindowId::Calibration);
    if (form == nullptr) throw std::logic_error("the settings button opened no window");
    return *form;
  }

  /// Calibrates through the calibration window's widgets and confirms; the panel is reset on
  /// the next tick.
  void calibrate() {
    Window& form = openCalibration();
    typeOver(form, "Text1", "100");
    typeOver(form, "Text2", "500");
    typeOver(form, "Text3", "50");
    typeOver(form, "Text4", "900");
    typeOver(form, "Text5", "20");
    typeOver(form, "Text6", "1");
    click(form, "Command2");
    wait(10);
  }

  /// Stores a record in the data file, as an earlier save would have.
  void storeRecord(const SettingsRecord& record) {
    if (DataFile(desktop).writeRecord(record))
      throw std::runtime_error("the data file could not be written");
  }

  void pointer(int x, int y) { desktop.pointer = {x, y}; }
  void wait(int ms) { desktop.clock.advance(ms); }

  /// Deletes the widgets of closed windows, as the event loop would once back.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TempDirectory directory;
  WindowBinding binding;
  FakeDesktop desktop;
  Program program;
};

class BoundProgramTest : public ::testing::Test, public BoundProgram {
 protected:
  ~BoundProgramTest() override { flushDeletes(); }
};

/// A program text as Qt shows it.
inline QString q(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text));
}

}  // namespace caromin::testing
