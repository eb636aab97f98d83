/*
 * Keeps a window's state as plain data and tells the host's observer of each real change: every
 * setter returns early when the value is unchanged, so setting the same value twice sends one
 * notice. User events come in through fire, pressKey, typeText and selectItem, and timer ticks
 * through the handler bindTimer installs. Each of them runs its work inside host_.runEvent.
 * Handlers are found by the pair of event and control name.
 */
#include "platform/window.h"

#include "platform/desktop.h"

namespace caromin {

Window::Window(WindowHost& host, std::string name) : host_(host), name_(std::move(name)) {}

Desktop& Window::desktop() const {
  return host_.desktop();
}

// Both move and resize go through setRect, so a move to the same place reaches no observer.
void Window::move(int left, int top) {
  setRect({left, top, rect_.width, rect_.height});
}

void Window::resize(int width, int height) {
  setRect({rect_.left, rect_.top, width, height});
}

void Window::setRect(TwipRect rect) {
  if (rect == rect_) return;
  rect_ = rect;
  host_.observer().windowChanged(*this, WindowProperty::Geometry);
}

void Window::setCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  host_.observer().windowChanged(*this, WindowProperty::Caption);
}

void Window::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  host_.observer().windowChanged(*this, WindowProperty::Visible);
}

Control* Window::control(std::string_view name) const {
  for (Control* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

Timer* Window::timer(std::string_view name) const {
  for (Timer* t : timers_)
    if (t->name() == name) return t;
  return nullptr;
}

void Window::setFocus(std::string controlName) {
  if (controlName == focused_) return;
  focused_ = std::move(controlName);
  host_.observer().windowChanged(*this, WindowProperty::Focus);
}

void Window::activate() {
  host_.activate(*this);
}

bool Window::handles(WindowEvent event, std::string_view controlName) const {
  return handlers_.find(std::pair{event, std::string(controlName)}) != handlers_.end();
}

bool Window::fire(WindowEvent event, std::string_view controlName) {
  // A named control must exist and be enabled; an empty name skips this check, so window events
  // such as Close need only a handler.
  if (!controlName.empty()) {
    const Control* c = control(controlName);
    if (c == nullptr || !c->enabled()) return false;
  }
  auto it = handlers_.find(std::pair{event, std::string(controlName)});
  if (it == handlers_.end()) return false;
  // The handler may close this window; keep a copy of it alive for the call.
  const std::function<void()> handler = it->second;
  host_.runEvent(handler);
  return true;
}

bool Window::pressKey(int code) {
  bool handled = false;
  // handled starts false and is set only inside runEvent, so it stays false if the host runs no
  // handler.
  host_.runEvent([&] { handled = onKeyPress(code); });
  return handled;
}

bool Window::typeText(std::string_view controlName, std::u16string text) {
  Control* c = control(controlName);
  if (c == nullptr || c->kind() != ControlKind::TextField || !c->enabled()) return false;
  // For example, a maxLength of 5 cuts "abcdefg" to "abcde"; a maxLength of 0 or less means no
  // limit.
  if (c->maxLength() > 0 && text.size() > static_cast<std::size_t>(c->maxLength()))
    text.resize(static_cast<std::size_t>(c->maxLength()));
  host_.runEvent([&] { c->setText(std::move(text)); });
  return true;
}

bool Window::selectItem(std::string_view controlName, int index) {
  Control* c = control(controlName);
  if (c == nullptr || c->kind() != ControlKind::List || !c->enabled()) return false;
  // The index is checked before runEvent: index 3 in a list of 3 items returns false at once.
  if (index < 0 || static_cast<std::size_t>(index) >= c->items().size()) return false;
  // The selection is part of the event: once the program has ended it changes nothing.
  host_.runEvent([&] {
    c->setListIndex(index);
    // The list index is set even when no Click handler is registered; fire then returns false.
    fire(WindowEvent::Click, controlName);
  });
  return true;
}

void Window::notifyControl(Control& control, ControlProperty property) {
  host_.observer().controlChanged(control, property);
}

void Window::on(WindowEvent event, std::string controlName, std::function<void()> handler) {
  handlers_[{event, std::move(controlName)}] = std::move(handler);
}

void Window::bindTimer(Timer& timer, std::function<void()> handler) {
  timers_.push_back(&timer);
  // The timer is listed so timer(name) finds it, and each tick runs the handler through runEvent
  // like a user event.
  timer.setHandler([this, handler = std::move(handler)] { host_.runEvent(handler); });
}

}  // namespace caromin
