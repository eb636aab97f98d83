#pragma once
/// The window that shows the shot's path over the game. Its shape is the drawn pixels alone,
/// so without a compositor it hides nothing else of the screen; it takes no click (an empty
/// input shape on X11), no key, no focus and no place in the taskbar, and the window manager
/// neither frames nor places it. Made at the first path shown; hidden, it costs nothing.
#include <QRect>
#include <memory>

#include "platform/qt/pixel_scale.h"
#include "platform/shot_path.h"

class QWidget;

namespace caromin {

class ShotPathOverlay {
 public:
  explicit ShotPathOverlay(const PixelScale& scale);
  ~ShotPathOverlay();

  /// Draws `path` over `screen` (physical pixels), in place of the path drawn before.
  void show(const ShotPath& path, QRect screen);
  void hide();

  /// The window, once made (for the window-system tests).
  QWidget* window() const;

 private:
  class Widget;
  const PixelScale& scale_;
  std::unique_ptr<Widget> widget_;
};

}  // namespace caromin
