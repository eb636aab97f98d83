#pragma once
/// The desktop operations on Win32, on the very calls the program was written for:
/// GetCursorPos, SetCursorPos, SetWindowPos with HWND_TOPMOST, GetDC and StretchBlt from the
/// screen, CreateEllipticRgn with SetWindowRgn, MessageBoxW, SetTimer. Pixels are physical
/// pixels: the program declares itself aware of each monitor's scale.
#include <filesystem>
#include <optional>

#include "platform/desktop.h"
#include "platform/win32/instance_mutex.h"
#include "platform/win32/win32_timer_scheduler.h"
#include "platform/win32/win32_window_binding.h"

namespace caromin {

class Win32Desktop final : public Desktop {
 public:
  explicit Win32Desktop(Win32WindowBinding& binding);

  CursorPos cursorPos() override;
  void setCursorPos(int x, int y) override;
  TwipSize screenSizeTwips() override;
  TwipsPerPixel twipsPerPixel() override { return {}; }
  void keepTopmost(Window& window) override;
  void shapeElliptic(Window& window, int width, int height) override;
  void stretchScreen(Window& window, PixelRect target, PixelRect source) override;
  /// The screen is the virtual screen (every monitor), which the screen's device context
  /// covers; with one monitor that is the primary screen.
  std::optional<ScreenImage> readScreen(PixelRect area) override;
  bool fileExists(const std::filesystem::path& path) override;
  std::filesystem::path programDirectory() override { return programDirectory_; }
  /// DataFiles beside a portable copy; %APPDATA%\Caromin for an installed one (data_places.h).
  std::filesystem::path dataDirectory() override { return dataDirectory_; }
  bool startProgram(const std::filesystem::path& program, const std::filesystem::path& argument,
                    int windowStyle) override;
  bool openDocument(const std::filesystem::path& path) override;
  void messageBox(const std::u16string& text) override;
  bool previousInstance() override { return instance_.anotherRunning(); }
  void endProgram() override;
  TimerScheduler& scheduler() override { return scheduler_; }

  bool ended() const { return ended_; }

  /// The directory of the running executable.
  static std::filesystem::path executableDirectory();

 private:
  Win32WindowBinding& binding_;
  std::filesystem::path programDirectory_;
  std::filesystem::path dataDirectory_;
  Win32TimerScheduler scheduler_;
  InstanceMutex instance_;
  /// Running under wine (on Linux), whose pointer moves need one more step (setCursorPos).
  bool underWine_;
  bool ended_ = false;
};

}  // namespace caromin
