#pragma once
/// A desktop for tests and the scripted driver: a pointer moved by the script, a virtual clock
/// for the timers, and a record of everything the program asked of the desktop. Files are
/// real, under a program directory of the test's choosing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/fake/virtual_clock.h"
#include "platform/screen_image.h"
#include "platform/shot_path.h"

namespace caromin {

class FakeDesktop final : public Desktop {
 public:
  struct StartedProgram {
    std::filesystem::path program;
    std::filesystem::path argument;
    int windowStyle = 0;
  };
  struct StretchCopy {
    std::string window;
    PixelRect target;
    PixelRect source;
  };
  struct EllipticShape {
    std::string window;
    int width = 0;
    int height = 0;
  };

  explicit FakeDesktop(std::filesystem::path programDirectory = {});

  // What the test or script controls.
  VirtualClock clock;
  CursorPos pointer;
  TwipSize screen{1024 * 15, 768 * 15};
  TwipsPerPixel pixelSize;
  bool anotherInstanceRunning = false;
  bool startSucceeds = true;
  /// Keeps the pointer on the screen, as a real desktop does, when the program moves it.
  bool pointerStaysOnScreen = false;
  bool openSucceeds = true;
  std::filesystem::path directory;
  /// Where the data file lives when it is not the program's own DataFiles folder (the user's
  /// data folder of an installed copy); files inside it are looked up for real, too.
  std::filesystem::path dataFolder;
  /// No data folder at all, as for an installed copy without a home folder.
  bool noDataFolder = false;
  /// Files outside the program directory and the data folder that the desktop reports as
  /// present (a browser on a drive). Any other file outside them is absent, whatever the
  /// machine running the test holds; files inside them are looked up for real.
  std::vector<std::filesystem::path> filesElsewhere;
  /// Whether the lists below record what the program did. A listener on the callbacks alone
  /// (the scripted driver, over hours of virtual time) turns this off so that nothing grows.
  bool keepsRecords = true;
  /// What the screen shows, in screen pixels; it may cover only part of the screen. A read
  /// is cut to the screen and to this image: the pixels of the screen outside it cannot be
  /// read (no neutral colour is made up), and without an image every read fails, as a
  /// system that refuses does.
  std::optional<ScreenImage> screenPixels;

  // What the program did.
  std::vector<CursorPos> cursorMoves;
  std::vector<std::u16string> messages;
  std::vector<std::string> topmostRequests;
  std::vector<EllipticShape> shapes;  ///< the region each shaped window was given, in pixels
  std::vector<StretchCopy> copies;
  std::vector<PixelRect> screenReads;  ///< each area asked of readScreen, before any cut
  /// The shot's path on the screen now, if any, and how many times one was drawn and taken
  /// off.
  std::optional<ShotPath> shownPath;
  int pathsShown = 0;
  int pathsHidden = 0;
  /// How many screen reads had been made when the path now shown was drawn.
  std::size_t readsBeforePath = 0;
  std::vector<StartedProgram> started;
  std::vector<std::filesystem::path> opened;
  bool ended = false;

  // Heard as it happens (the scripted driver prints these).
  std::function<void(int, int)> onCursorMoved;
  std::function<void(const std::u16string&)> onMessage;
  std::function<void()> onEnd;

  CursorPos cursorPos() override { return pointer; }
  void setCursorPos(int x, int y) override;
  TwipSize screenSizeTwips() override { return screen; }
  TwipsPerPixel twipsPerPixel() override { return pixelSize; }
  void keepTopmost(Window& window) override;
  void shapeElliptic(Window& window, int width, int height) override;
  void stretchScreen(Window& window, PixelRect target, PixelRect source) override;
  std::optional<ScreenImage> readScreen(PixelRect area) override;
  void showShotPath(const ShotPath& path) override;
  void hideShotPath() override;
  bool fileExists(const std::filesystem::path& path) override;
  std::filesystem::path programDirectory() override { return directory; }
  std::filesystem::path dataDirectory() override;
  bool startProgram(const std::filesystem::path& program, const std::filesystem::path& argument,
                    int windowStyle) override;
  bool openDocument(const std::filesystem::path& path) override;
  void messageBox(const std::u16string& text) override;
  bool previousInstance() override { return anotherInstanceRunning; }
  void endProgram() override;
  TimerScheduler& scheduler() override { return clock; }
};

}  // namespace caromin
