#pragma once
/// Mirrors every window model into a Qt widget: created when the model is, changed when it
/// changes, deleted when it closes. Generic: it knows windows, controls and their properties,
/// never a particular window.
#include <QImage>
#include <unordered_map>

#include "platform/desktop.h"
#include "platform/qt/form_widget.h"
#include "platform/qt/pixel_scale.h"
#include "platform/window.h"

namespace caromin {

class WindowBinding final : public WindowObserver {
 public:
  explicit WindowBinding(PixelScale scale) : scale_(scale) {}
  ~WindowBinding() override;
  WindowBinding(const WindowBinding&) = delete;
  WindowBinding& operator=(const WindowBinding&) = delete;

  const PixelScale& scale() const { return scale_; }
  /// The widget showing `window`, or nullptr.
  FormWidget* form(const Window& window) const;

  void keepTopmost(Window& window);
  void shapeElliptic(Window& window, int width, int height);
  void showStretched(Window& window, PixelRect target, const QImage& image);

  void windowCreated(Window& window) override;
  void windowDestroyed(Window& window) override;
  void windowChanged(Window& window, WindowProperty property) override;
  void controlChanged(Control& control, ControlProperty property) override;

 private:
  void applyFocus(Window& window);
  /// Puts the topmost windows back above the program's other windows.
  void raiseTopmost();

  PixelScale scale_;
  std::unordered_map<const Window*, FormWidget*> forms_;
  bool followingDesktop_ = false;
};

}  // namespace caromin
