#pragma once
/// Mirrors every window model into a Win32 window: created when the model is, changed when it
/// changes, destroyed when it closes. Generic: it knows windows, controls and their
/// properties, never a particular window.
#include <windows.h>

#include <memory>
#include <unordered_map>

#include "platform/desktop.h"
#include "platform/win32/form_window.h"
#include "platform/win32/gdi_fonts.h"
#include "platform/win32/pictures.h"
#include "platform/window.h"

namespace caromin {

class Win32WindowBinding final : public WindowObserver {
 public:
  Win32WindowBinding() = default;
  ~Win32WindowBinding() override;
  Win32WindowBinding(const Win32WindowBinding&) = delete;
  Win32WindowBinding& operator=(const Win32WindowBinding&) = delete;

  /// The window showing `window`, or nullptr.
  FormWindow* form(const Window& window) const;

  void keepTopmost(Window& window);
  void shapeElliptic(Window& window, int width, int height);
  void showStretched(Window& window, PixelRect target, PixelRect source);

  void windowCreated(Window& window) override;
  void windowDestroyed(Window& window) override;
  void windowChanged(Window& window, WindowProperty property) override;
  void controlChanged(Control& control, ControlProperty property) override;

 private:
  GdiFonts fonts_;
  Pictures pictures_;
  std::unordered_map<const Window*, std::unique_ptr<FormWindow>> forms_;
  /// Windows whose models have closed, until the system has destroyed them.
  std::unordered_map<const FormWindow*, std::unique_ptr<FormWindow>> closing_;
  bool followingDesktop_ = false;
};

}  // namespace caromin
