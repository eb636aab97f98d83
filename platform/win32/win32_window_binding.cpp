#include "platform/win32/win32_window_binding.h"

namespace caromin {

Win32WindowBinding::~Win32WindowBinding() {
  // The windows go before the fonts and pictures they draw with.
  forms_.clear();
  closing_.clear();
}

FormWindow* Win32WindowBinding::form(const Window& window) const {
  auto it = forms_.find(&window);
  return it == forms_.end() ? nullptr : it->second.get();
}

void Win32WindowBinding::windowCreated(Window& window) {
  auto made = std::make_unique<FormWindow>(window, FormResources{fonts_, pictures_});
  // The user (or the system) chose the active window: the program follows, without asking
  // the system for what it already did.
  made->onActivated([this, &window] {
    followingDesktop_ = true;
    window.activate();
    followingDesktop_ = false;
  });
  forms_[&window] = std::move(made);
}

void Win32WindowBinding::windowDestroyed(Window& window) {
  auto it = forms_.find(&window);
  if (it == forms_.end()) return;
  std::unique_ptr<FormWindow> form = std::move(it->second);
  forms_.erase(it);
  FormWindow* closing = form.get();
  closing_[closing] = std::move(form);
  // The close may come from one of the window's own messages: it goes once that is done.
  closing->detach([this, closing] { closing_.erase(closing); });
}

void Win32WindowBinding::windowChanged(Window& window, WindowProperty property) {
  FormWindow* f = form(window);
  if (f == nullptr) return;
  switch (property) {
    case WindowProperty::Geometry:
      f->applyGeometry();
      break;
    case WindowProperty::Caption:
      f->applyCaption();
      break;
    case WindowProperty::Visible:
      f->applyVisible();
      break;
    case WindowProperty::Focus:
      if (!followingDesktop_) f->applyFocus();
      break;
  }
}

void Win32WindowBinding::controlChanged(Control& control, ControlProperty property) {
  if (FormWindow* f = form(control.window())) f->showControl(control, property);
}

void Win32WindowBinding::keepTopmost(Window& window) {
  if (FormWindow* f = form(window)) f->keepTopmost();
}

void Win32WindowBinding::shapeElliptic(Window& window, int width, int height) {
  if (FormWindow* f = form(window)) f->shapeElliptic(width, height);
}

void Win32WindowBinding::showStretched(Window& window, PixelRect target, PixelRect source) {
  if (FormWindow* f = form(window)) f->showStretched(target, source);
}

}  // namespace caromin
