#pragma once
/// A window as plain data and handlers: its controls and timers as named members, its
/// geometry in twips, and a table of event handlers by event and control name. The windows
/// themselves (the main panel, the calibration window, ...) derive from it; the binding of a
/// desktop shows them and feeds user events back through `fire`, `pressKey` and `typeText`.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/control.h"
#include "platform/timer.h"

namespace caromin {

class Desktop;
class Window;

enum class WindowProperty { Geometry, Visible, Caption, Focus };

/// Hears every change of a window or control: the desktop binding mirrors it, the scripted
/// driver prints it.
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void windowCreated(Window&) {}
  virtual void windowDestroyed(Window&) {}
  virtual void windowChanged(Window&, WindowProperty) {}
  virtual void controlChanged(Control&, ControlProperty) {}
};

/// What a window needs from the program that hosts it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual Desktop& desktop() = 0;
  virtual WindowObserver& observer() = 0;
  /// Runs one event handler; windows closed inside it are destroyed only after it returns,
  /// and nothing runs once the program has ended.
  virtual void runEvent(const std::function<void()>& handler) = 0;
  /// Gives the keyboard focus to this window.
  virtual void activate(Window& window) = 0;
};

/// The user events a window can answer. The control name is empty for the window itself.
enum class WindowEvent { Click, DblClick, MouseDown, MouseUp, Close };

class Window {
 public:
  Window(WindowHost& host, std::string name);
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The window's own load steps, run once when it is created.
  virtual void load() {}

  const std::string& name() const { return name_; }
  Desktop& desktop() const;

  const TwipRect& rect() const { return rect_; }
  int left() const { return rect_.left; }
  int top() const { return rect_.top; }
  int width() const { return rect_.width; }
  int height() const { return rect_.height; }
  void move(int left, int top);
  void resize(int width, int height);
  void setRect(TwipRect rect);

  const std::u16string& caption() const { return caption_; }
  void setCaption(std::u16string caption);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  /// Windows without a frame draw their own title row; only the save dialog has a frame.
  bool framed() const { return framed_; }

  const std::vector<Control*>& controls() const { return controls_; }
  const std::vector<Timer*>& timers() const { return timers_; }
  Control* control(std::string_view name) const;
  Timer* timer(std::string_view name) const;

  /// The control that has the keyboard focus inside this window.
  const std::string& focusedControl() const { return focused_; }
  void setFocus(std::string controlName);

  /// The user gave this window the keyboard focus (the desktop reports it).
  void activate();

  /// The order in which the keyboard focus moves through the controls.
  const std::vector<std::string>& tabOrder() const { return tabOrder_; }

  /// Whether the window answers this event on this control.
  bool handles(WindowEvent event, std::string_view controlName) const;
  /// Delivers a user event; returns false when nothing answers it (or the control is
  /// disabled).
  bool fire(WindowEvent event, std::string_view controlName);
  /// A character typed while the window has the focus; false when the window ignores keys.
  bool pressKey(int code);
  /// The user types `text` into a field, replacing its contents; the field's length limit
  /// applies as it does to typing.
  bool typeText(std::string_view controlName, std::u16string text);
  /// The user selects item `index` (0-based) of a list.
  bool selectItem(std::string_view controlName, int index);

  // Called by the window's Control members.
  void registerControl(Control& control) { controls_.push_back(&control); }
  void notifyControl(Control& control, ControlProperty property);

 protected:
  /// The window's own character handler; false when it ignores keys.
  virtual bool onKeyPress(int /*code*/) { return false; }
  /// Registers a handler for an event on a control ("" for the window itself).
  void on(WindowEvent event, std::string controlName, std::function<void()> handler);
  /// Makes a timer member tick `handler`, as one event of the program.
  void bindTimer(Timer& timer, std::function<void()> handler);
  void setFramed(bool framed) { framed_ = framed; }
  void setTabOrder(std::vector<std::string> order) { tabOrder_ = std::move(order); }

 private:
  WindowHost& host_;
  std::string name_;
  std::u16string caption_;
  TwipRect rect_;
  bool visible_ = false;
  bool framed_ = false;
  std::string focused_;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  std::vector<std::string> tabOrder_;
  std::map<std::pair<WindowEvent, std::string>, std::function<void()>, std::less<>> handlers_;
};

}  // namespace caromin
