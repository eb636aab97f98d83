#pragma once
/// The desktop operations that the windows and the shot logic need. One implementation per
/// platform (Qt, later Win32) and a recording fake for tests, so that everything above this
/// interface runs without a display.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace caromin {

class Window;
class TimerScheduler;
struct ScreenImage;
struct ShotPath;

/// The pointer as the window system reports it: two 32-bit integers in screen pixels.
struct CursorPos {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

/// A rectangle in pixels: origin and size.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TwipSize {
  int width = 0;
  int height = 0;
};

struct TwipsPerPixel {
  int x = 15;
  int y = 15;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual CursorPos cursorPos() = 0;
  /// Puts the pointer at exactly (x, y) in pixels.
  virtual void setCursorPos(int x, int y) = 0;

  virtual TwipSize screenSizeTwips() = 0;
  virtual TwipsPerPixel twipsPerPixel() = 0;

  /// Keeps the window above every window that is not topmost; position and size unchanged.
  virtual void keepTopmost(Window& window) = 0;
  /// Clips the window to the ellipse inscribed in (0, 0)-(width, height) pixels.
  virtual void shapeElliptic(Window& window, int width, int height) = 0;
  /// Copies the screen rectangle `source` scaled into `target` of the window (pixels of the
  /// window's client area; the target may start outside it).
  virtual void stretchScreen(Window& window, PixelRect target, PixelRect source) = 0;
  /// Reads the screen pixels of `area`, cut to the screen: the image covers the part of
  /// `area` that lies on the screen. None when no pixel could be read (nothing of `area` on
  /// the screen, or the system refused).
  virtual std::optional<ScreenImage> readScreen(PixelRect area) = 0;
  /// Draws `path` over the whole screen, in place of any drawn before, on a layer that takes
  /// no click, key, focus or taskbar place and hides nothing but its own lines. A desktop
  /// that cannot draw over the screen shows nothing.
  virtual void showShotPath(const ShotPath& path) { static_cast<void>(path); }
  /// Takes the drawn path off the screen.
  virtual void hideShotPath() {}

  /// True when `path` names an existing ordinary file.
  virtual bool fileExists(const std::filesystem::path& path) = 0;
  /// The running program's own directory.
  virtual std::filesystem::path programDirectory() = 0;
  /// The folder of the data file and of the program's own settings file; a save makes it
  /// when it is missing. By default the portable layout: DataFiles beside the program. Empty
  /// when there is nowhere to keep them (an installed copy without a home folder): nothing is
  /// read from there, and a save says so instead.
  virtual std::filesystem::path dataDirectory() { return programDirectory() / "DataFiles"; }
  /// The folder of the shipped help page (Help.htm), by default beside the program.
  virtual std::filesystem::path helpDirectory() {
    return programDirectory() / "DataFiles" / "Help";
  }
  /// Starts `program` with one argument, passed as it is (no shell, so blanks are safe), with
  /// the given window style (2: minimized with the focus). Returns false when it cannot start.
  virtual bool startProgram(const std::filesystem::path& program,
                            const std::filesystem::path& argument, int windowStyle) = 0;
  /// Opens a document with the desktop's default program for it.
  virtual bool openDocument(const std::filesystem::path& path) = 0;

  /// A modal message box with one OK button, titled with the program's title. Returns when
  /// the user confirms it.
  virtual void messageBox(const std::u16string& text) = 0;

  /// Whether another instance of the program is already running.
  virtual bool previousInstance() = 0;
  /// Ends the program: no further event is handled.
  virtual void endProgram() = 0;

  /// Drives the windows' timers.
  virtual TimerScheduler& scheduler() = 0;
};

}  // namespace caromin
