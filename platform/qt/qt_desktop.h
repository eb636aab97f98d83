#pragma once
/// The desktop operations on Qt 6 Widgets. Pointer and screen pixels are physical pixels; on
/// X11 they are read and moved through the X server directly, exact to the pixel on a scaled
/// display too.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/desktop.h"
#include "platform/qt/data_places.h"
#include "platform/qt/qt_timer_scheduler.h"
#include "platform/qt/shot_path_overlay.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/window_binding.h"
#include "platform/qt/x11_display.h"
#include "platform/qt/x11_pointer_motion.h"
#include "platform/qt/x11_topmost.h"

namespace caromin {

class QtDesktop final : public Desktop {
 public:
  QtDesktop(WindowBinding& binding, std::filesystem::path programDirectory);
  ~QtDesktop() override;

  CursorPos cursorPos() override;
  void setCursorPos(int x, int y) override;
  TwipSize screenSizeTwips() override;
  TwipsPerPixel twipsPerPixel() override { return {}; }
  void keepTopmost(Window& window) override;
  void shapeElliptic(Window& window, int width, int height) override;
  void stretchScreen(Window& window, PixelRect target, PixelRect source) override;
  /// The screen is the X server's root window where Qt runs on X11 (every monitor), else the
  /// primary screen in physical pixels.
  std::optional<ScreenImage> readScreen(PixelRect area) override;
  void showShotPath(const ShotPath& path) override;
  void hideShotPath() override;
  bool fileExists(const std::filesystem::path& path) override;
  std::filesystem::path programDirectory() override { return programDirectory_; }
  std::filesystem::path dataDirectory() override { return places_.dataDirectory; }
  std::filesystem::path helpDirectory() override { return places_.helpDirectory; }
  bool startProgram(const std::filesystem::path& program, const std::filesystem::path& argument,
                    int windowStyle) override;
  bool openDocument(const std::filesystem::path& path) override;
  void messageBox(const std::u16string& text) override;
  bool previousInstance() override { return instance_.anotherRunning(); }
  void endProgram() override;
  TimerScheduler& scheduler() override { return scheduler_; }

  bool ended() const { return ended_; }
  /// Checks the first move of the pointer and says on standard error when it did not land:
  /// under XWayland the compositor may refuse to move it.
  void checkPointerMoves() { pointerCheckPending_ = true; }

 private:
  QImage grabScreen(PixelRect source);
  /// The size of the screen readScreen reads, in physical pixels.
  QSize screenPixelSize();
  /// After a tick of a timer that follows the pointer.
  void followPointer();

  WindowBinding& binding_;
  std::filesystem::path programDirectory_;
  DataPlaces places_;
  std::unique_ptr<X11Display> x11_;
  std::unique_ptr<X11Topmost> topmost_;
  QtTimerScheduler scheduler_;
  /// After the scheduler, which it wakes.
  std::unique_ptr<X11PointerMotion> motion_;
  SingleInstance instance_;
  ShotPathOverlay pathOverlay_;
  bool ended_ = false;
  bool pointerCheckPending_ = false;
  /// The pointer as last read, and as it was after the previous tick that followed it.
  CursorPos lastRead_;
  std::optional<CursorPos> followed_;
};

}  // namespace caromin
