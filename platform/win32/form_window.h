#pragma once
/// The top-level window that shows one window model. Labels and pictures are drawn by the
/// window itself, in layers (pictures under labels, as the windows were designed), and answer
/// the mouse through it; fields, buttons, the check box and the list are system controls on
/// top. User input goes back to the model; nothing here decides what it means.
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "platform/desktop.h"
#include "platform/window.h"

namespace caromin {

class GdiFonts;
class Pictures;

/// What every form window draws with, shared by all of them.
struct FormResources {
  GdiFonts& fonts;
  Pictures& pictures;
};

class FormWindow {
 public:
  FormWindow(Window& window, FormResources resources);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND handle() const { return handle_; }
  /// The model, or nullptr once it has been closed.
  Window* window() const { return window_; }
  /// The model has been closed: the window hides at once and is destroyed once the message in
  /// hand (which may be one of its own) has been dealt with; then `destroyed` runs.
  void detach(std::function<void()> destroyed);

  HWND controlHandle(const std::string& name) const;
  void showControl(Control& control, ControlProperty property);
  void applyGeometry();
  void applyCaption();
  void applyVisible();
  /// Makes this the active window with the keyboard focus on the model's focused control.
  void applyFocus();
  /// Calls `handler` whenever the system makes this the active window.
  void onActivated(std::function<void()> handler) { activated_ = std::move(handler); }

  void keepTopmost();
  void shapeElliptic(int width, int height);
  /// Copies the screen rectangle `source` scaled into `target` (pixels of the window) and shows
  /// it under the window's lines and controls until the next copy.
  void showStretched(PixelRect target, PixelRect source);

 private:
  static LRESULT CALLBACK formProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK childProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

  void createControls();
  void createChild(Control& control);
  void addTooltip(const Control& control);
  void updateTooltip(const Control& control);
  void showChildProperty(HWND child, const Control& control, ControlProperty property);
  void command(HWND child, WORD code);
  void paint(HDC dc, const RECT& client);
  void paintDrawn(HDC dc, const Control& control);
  /// The label or picture under the point (window pixels), topmost first; nullptr if none.
  const Control* drawnAt(POINT point) const;
  void mouseDown(POINT point, bool doubleClick);
  void mouseUp(POINT point);
  void moveFocusAlong(HWND from, bool backwards);
  /// Delivers a user event to the model; false when the model is gone or ignores it.
  bool fire(WindowEvent event, const std::string& controlName);
  /// User input has reached the model: its timers that wait for input are woken.
  void inputDelivered();
  std::string childName(HWND child) const;
  RECT pixelRect(const Control& control) const;

  Window* window_;
  FormResources resources_;
  HWND handle_ = nullptr;
  HWND tooltip_ = nullptr;
  std::map<std::string, HWND> children_;
  std::function<void()> activated_;
  std::function<void()> destroyed_;
  /// Set while the binding writes a field's text: the change is the model's, not the user's.
  bool writingField_ = false;
  /// The control a mouse button went down on ("" for the window itself) while it is held.
  std::string pressed_;
  bool pressing_ = false;
  bool afterDoubleClick_ = false;
  /// The magnifier's copy of the screen.
  HDC stretchedDc_ = nullptr;
  HBITMAP stretchedBitmap_ = nullptr;
  HGDIOBJ stretchedOld_ = nullptr;
  PixelRect stretchTarget_;
};

}  // namespace caromin
