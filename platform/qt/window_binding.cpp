#include "platform/qt/window_binding.h"

#include <QWindow>

namespace caromin {

WindowBinding::~WindowBinding() {
  for (auto& [window, form] : forms_) delete form;
}

FormWidget* WindowBinding::form(const Window& window) const {
  auto it = forms_.find(&window);
  return it == forms_.end() ? nullptr : it->second;
}

void WindowBinding::windowCreated(Window& window) {
  auto* f = new FormWidget(window, scale_);
  forms_[&window] = f;
  // The user (or the window system) chose the active window: the program follows, without
  // asking the window system for what it already did.
  f->onActivated([this, &window] {
    followingDesktop_ = true;
    window.activate();
    followingDesktop_ = false;
  });
}

void WindowBinding::windowDestroyed(Window& window) {
  auto it = forms_.find(&window);
  if (it == forms_.end()) return;
  FormWidget* form = it->second;
  forms_.erase(it);
  // The close may come from one of the widget's own events: it goes once they are done.
  form->detach();
  form->hide();
  form->deleteLater();
}

void WindowBinding::windowChanged(Window& window, WindowProperty property) {
  FormWidget* f = form(window);
  if (f == nullptr) return;
  switch (property) {
    case WindowProperty::Geometry:
      f->applyGeometry();
      break;
    case WindowProperty::Caption:
      f->setWindowTitle(QString::fromStdU16String(window.caption()));
      break;
    case WindowProperty::Visible:
      f->setVisible(window.visible());
      if (window.visible()) raiseTopmost();
      break;
    case WindowProperty::Focus:
      applyFocus(window);
      break;
  }
}

void WindowBinding::controlChanged(Control& control, ControlProperty property) {
  if (FormWidget* f = form(control.window())) f->showControl(control, property);
}

void WindowBinding::applyFocus(Window& window) {
  FormWidget* f = form(window);
  if (f == nullptr || !window.visible() || followingDesktop_) return;
  // Qt carries out an activation asked for before the window is on the screen only once it
  // is there, which can be after a later request for another window: the magnifier opened
  // with the focus given straight back to the panel would end up with the focus. So only the
  // latest request waits for its window to appear.
  for (auto& [w, other] : forms_) other->whenExposed(nullptr);
  QWindow* native = f->windowHandle();
  if (native == nullptr || !native->isExposed()) {
    f->whenExposed([this, &window] { applyFocus(window); });
    return;
  }
  // Asked even when the window is active already: the window system may be about to activate
  // a window just shown (the magnifier), and the program's latest request must win.
  f->activateWindow();
  QWidget* target = f->controlWidget(window.focusedControl());
  if (target == nullptr || !target->isEnabled() || !target->isVisible()) target = f;
  if (f->focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

void WindowBinding::keepTopmost(Window& window) {
  FormWidget* f = form(window);
  if (f == nullptr) return;
  if (!(f->windowFlags() & Qt::WindowStaysOnTopHint)) {
    const bool shown = f->isVisible();
    f->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) f->show();  // a change of flags hides the window
  }
  f->raise();
}

void WindowBinding::raiseTopmost() {
  for (auto& [window, form] : forms_)
    if (form->isVisible() && (form->windowFlags() & Qt::WindowStaysOnTopHint)) form->raise();
}

void WindowBinding::shapeElliptic(Window& window, int width, int height) {
  if (FormWidget* f = form(window)) f->shapeElliptic(width, height);
}

void WindowBinding::showStretched(Window& window, PixelRect target, const QImage& image) {
  if (FormWidget* f = form(window)) f->showStretched(image, target);
}

}  // namespace caromin
