#pragma once
/// The top-level widget that shows one window model: its controls as child widgets, its lines
/// and the magnifier's copy of the screen painted on it. User input goes back to the model;
/// nothing here decides what it means.
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "platform/desktop.h"
#include "platform/qt/pixel_scale.h"
#include "platform/window.h"

namespace caromin {

class FormWidget final : public QWidget {
 public:
  FormWidget(Window& window, const PixelScale& scale);

  /// The model, or nullptr once it has been closed (the widget outlives it until the event
  /// loop deletes it).
  Window* window() const { return window_; }
  void detach();

  QWidget* controlWidget(const std::string& name) const;
  /// The control whose widget this is, or an empty name.
  std::string controlName(const QWidget* widget) const;

  /// Delivers a user event to the model; false when the model is gone or ignores it.
  bool fire(WindowEvent event, const std::string& controlName);
  /// User input has reached the model: its timers that wait for input are woken.
  void inputDelivered();

  void showControl(Control& control, ControlProperty property);
  void applyGeometry();
  /// Shows `image` (physical pixels) stretched into `target` (physical pixels of the window).
  void showStretched(const QImage& image, PixelRect target);
  void shapeElliptic(int width, int height);

  /// Calls `handler` once the window system has put the window on the screen; until then a
  /// request for the keyboard focus cannot be carried out.
  void whenExposed(std::function<void()> handler);
  /// Calls `handler` whenever the window system makes this the active window.
  void onActivated(std::function<void()> handler) { activated_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  QWidget* createControl(Control& control);

  Window* window_;
  const PixelScale& scale_;
  std::map<std::string, QWidget*> controls_;
  std::function<void()> exposed_;
  std::function<void()> activated_;
  QImage stretched_;
  PixelRect stretchTarget_;
};

/// The character code a key press gives, as the windows' key handlers expect it: the typed
/// character, Ctrl+letter as 1 to 26, Esc as 27; 0 when the key types nothing.
int keyCode(const QKeyEvent& event);

}  // namespace caromin
