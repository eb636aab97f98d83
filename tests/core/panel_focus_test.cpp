// The setting that gives the keyboard back to the main panel as each shot ends: off by
// default, asked for in the calibration window's tick box, kept across restarts in a settings
// file of its own beside the data file, which the program reads without trusting it.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "panel/main_panel.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "program/program.h"
#include "settings/calibration_window.h"
#include "settings/data_file.h"
#include "settings/preferences_file.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

/// Records each request to give a window the keyboard, with the step line at that moment.
class FocusRecorder final : public WindowObserver {
 public:
  struct Request {
    std::string window;
    std::u16string stepLine;
  };
  std::vector<Request> requests;
  Program* program = nullptr;

  void windowChanged(Window& window, WindowProperty property) override {
    if (property != WindowProperty::Focus) return;
    const auto* panel = program != nullptr ? program->get<MainPanel>() : nullptr;
    requests.push_back({std::string(window.name()), panel ? panel->stepLine.text() : u""});
  }
};

class PanelFocusTest : public ::testing::Test {
 protected:
  PanelFocusTest() : desktop(directory.path()) { fs::create_directory(dataFolder()); }

  fs::path dataFolder() const { return directory.path() / "DataFiles"; }
  fs::path settingsFile() const { return dataFolder() / "Caromin.ini"; }

  /// A program started afresh on the same folder, as after a restart.
  Program& restart() {
    focus.program = nullptr;
    program.reset();
    program = std::make_unique<Program>(desktop, focus);
    focus.program = program.get();
    program->start();
    return *program;
  }

  /// Opens the calibration window with the panel's settings button, unless it is open.
  CalibrationWindow& openCalibration() {
    const auto* open = program->get<CalibrationWindow>();
    if (open == nullptr || !open->visible())
      program->mainPanel().fire(WindowEvent::Click, "Image5");
    return *program->get<CalibrationWindow>();
  }

  void calibrateTable() {
    CalibrationWindow& form = openCalibration();
    for (const auto& [field, text] :
         std::vector<std::pair<std::string, std::u16string>>{{"Text1", u"100"},
                                                             {"Text2", u"500"},
                                                             {"Text3", u"50"},
                                                             {"Text4", u"900"},
                                                             {"Text5", u"20"},
                                                             {"Text6", u"1"}})
      form.typeText(field, text);
    form.fire(WindowEvent::Click, "Command2");
    desktop.clock.advance(10);
  }

  /// A direct shot into pocket 3, then the user's click elsewhere takes the keyboard (as a
  /// game's window does); returns once the dwell has reset the panel.
  void shootAndLetTheDwellEnd() {
    MainPanel& panel = program->mainPanel();
    desktop.pointer = {400, 300};
    panel.pressKey('1');
    desktop.clock.advance(10);
    panel.pressKey('3');
    desktop.clock.advance(10);
    ASSERT_FALSE(program->state().shot.keySequence.empty());
    focus.requests.clear();
    desktop.clock.advance(3000);
    ASSERT_TRUE(program->state().shot.keySequence.empty()) << "the dwell did not reset the panel";
  }

  TempDirectory directory;
  FakeDesktop desktop;
  FocusRecorder focus;
  std::unique_ptr<Program> program;
};

TEST_F(PanelFocusTest, OffByDefaultTheShotLeavesTheFocusAlone) {
  restart();
  EXPECT_FALSE(program->state().preferences.panelFocusAfterShot);
  EXPECT_FALSE(openCalibration().panelFocusCheck.checked());
  calibrateTable();
  shootAndLetTheDwellEnd();
  EXPECT_TRUE(focus.requests.empty());
  EXPECT_FALSE(fs::exists(settingsFile())) << "nothing to keep while nothing was chosen";
}

TEST_F(PanelFocusTest, OnThePanelIsActivatedAfterTheReset) {
  restart();
  CalibrationWindow& form = openCalibration();
  form.fire(WindowEvent::Click, "Check2");
  EXPECT_TRUE(form.panelFocusCheck.checked());
  EXPECT_TRUE(program->state().preferences.panelFocusAfterShot);
  calibrateTable();
  // The program gave the panel the keyboard last (on closing the calibration window); the
  // click that struck gave it to the game since, so the panel must ask again all the same.
  ASSERT_EQ(program->activeWindow(), &program->mainPanel());
  shootAndLetTheDwellEnd();
  ASSERT_EQ(focus.requests.size(), 1u);
  EXPECT_EQ(focus.requests[0].window, "Form1");
  EXPECT_EQ(focus.requests[0].stepLine, program->mainPanel().stepLine.text())
      << "asked before the panel was reset";
  EXPECT_EQ(program->activeWindow(), &program->mainPanel());
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PanelFocusTest, EachChoiceIsKeptAcrossRestartsAlone) {
  // The tick boxes of the program's own settings file, each kept without touching the other.
  struct Box {
    const char* id;
    bool Preferences::*choice;
    Control CalibrationWindow::*control;
  };
  const Box boxes[] = {
      {"Check2", &Preferences::panelFocusAfterShot, &CalibrationWindow::panelFocusCheck},
      {"Check3", &Preferences::preciseAiming, &CalibrationWindow::preciseCheck},
      {"Check4", &Preferences::showShotPath, &CalibrationWindow::shotPathCheck},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.id);
    fs::remove_all(settingsFile());
    restart();
    EXPECT_FALSE(program->state().preferences.*box.choice) << "off by default";
    openCalibration().fire(WindowEvent::Click, box.id);
    ASSERT_TRUE(fs::is_regular_file(settingsFile()));

    restart();
    Preferences expected;
    expected.*box.choice = true;
    EXPECT_EQ(program->state().preferences, expected);
    CalibrationWindow& form = openCalibration();
    for (const Box& other : boxes)
      EXPECT_EQ((form.*other.control).checked(), &other == &box) << other.id;
    form.fire(WindowEvent::Click, box.id);  // off again

    restart();
    EXPECT_EQ(program->state().preferences, Preferences{});
    EXPECT_FALSE((openCalibration().*box.control).checked());
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PanelFocusTest, TheDataFileIsNeitherMadeNorChanged) {
  const std::string bytes(380, '\x07');
  std::ofstream(dataFolder() / "Data.dat", std::ios::binary) << bytes;
  restart();
  openCalibration().fire(WindowEvent::Click, "Check2");
  std::ifstream in(dataFolder() / "Data.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(PanelFocusTest, ABrokenSettingsFileIsIgnored) {
  struct Case {
    const char* name;
    std::string content;
    bool on;
    bool precise = false;
  };
  const std::vector<Case> cases = {
      {"on", "panelFocusAfterShot=1\n", true},
      {"on, Windows line ends", "panelFocusAfterShot=1\r\n", true},
      {"unknown lines around it", "# x\nlanguage=zh\n\npanelFocusAfterShot=1", true},
      {"off", "panelFocusAfterShot=0\n", false},
      {"not a flag", "panelFocusAfterShot=yes\n", false},
      {"blank around the value", "panelFocusAfterShot = 1\n", false},
      {"no value", "panelFocusAfterShot=\n", false},
      {"binary", std::string("\0\xff\xfe=\x01\n\x80", 7), false},
      {"empty", "", false},
      {"far too long", "panelFocusAfterShot=1\n" + std::string(100000, 'x'), false},
      {"beside precise aiming", "preciseAiming=1\npanelFocusAfterShot=1\n", true, true},
      {"precise aiming alone", "preciseAiming=1\n", false, true},
      {"precise aiming not a flag", "preciseAiming=on\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settingsFile());
    std::ofstream(settingsFile(), std::ios::binary) << c.content;
    restart();
    EXPECT_EQ(program->state().preferences.panelFocusAfterShot, c.on);
    EXPECT_EQ(program->state().preferences.preciseAiming, c.precise);
    EXPECT_TRUE(desktop.messages.empty());
  }
#if !defined(_WIN32)
  // A folder, and a pipe that would block a reader for ever.
  fs::remove_all(settingsFile());
  fs::create_directory(settingsFile());
  restart();
  EXPECT_FALSE(program->state().preferences.panelFocusAfterShot);
  fs::remove_all(settingsFile());
  ASSERT_EQ(mkfifo(settingsFile().c_str(), 0600), 0);
  restart();
  EXPECT_FALSE(program->state().preferences.panelFocusAfterShot);
  EXPECT_TRUE(desktop.messages.empty());
#endif
}

TEST_F(PanelFocusTest, AFileThatCannotBeWrittenIsToldAndTheChoiceHoldsForNow) {
  fs::create_directory(settingsFile());  // a folder at the file's place
  restart();
  CalibrationWindow& form = openCalibration();
  form.fire(WindowEvent::Click, "Check2");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0], u"错误!无法保存设置文件!\n\r" + settingsFile().u16string());
  EXPECT_TRUE(form.panelFocusCheck.checked());
  EXPECT_TRUE(program->state().preferences.panelFocusAfterShot);
  EXPECT_TRUE(fs::is_directory(settingsFile()));
}

TEST_F(PanelFocusTest, TheSettingsFileLivesInTheDataFolderAndMakesIt) {
  PreferencesFile file(desktop);
  EXPECT_EQ(file.path(), desktop.dataDirectory() / "Caromin.ini");
  EXPECT_EQ(file.path().parent_path(), DataFile(desktop).path().parent_path());
  // A data folder not made yet (the user's, on a fresh account): the first choice makes it.
  fs::remove_all(dataFolder());
  EXPECT_EQ(file.write({true}, Language::Chinese), std::nullopt);
  EXPECT_TRUE(file.read().panelFocusAfterShot);
}

}  // namespace
}  // namespace caromin
