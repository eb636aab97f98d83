#include "platform/win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/caption_layout.h"
#include "platform/win32/gdi_fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/pixel_geometry.h"
#include "platform/win32/wide_text.h"

namespace caromin {

namespace {

constexpr wchar_t kFormClass[] = L"CarominForm";
/// Posted to a closed window: it is destroyed once the message in hand is done with.
constexpr UINT kDestroyLater = WM_APP + 2;
/// The list's drop-down shows this many items before it scrolls.
constexpr int kListRows = 10;

/// Pictures lie under the labels, and the labels under the fields and buttons, whatever order
/// the window declares them in.
int layerOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Image:
      return 0;
    case ControlKind::Label:
      return 1;
    case ControlKind::Line:
      return -1;
    default:
      return 2;
  }
}

bool drawnByForm(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Image;
}

void registerFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof(formClass);
    // Double-clicks arrive as such: the magnifier closes on one.
    formClass.style = CS_DBLCLKS;
    formClass.lpfnWndProc = DefWindowProcW;
    formClass.hInstance = GetModuleHandleW(nullptr);
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hIcon = LoadIconW(formClass.hInstance, L"CAROMIN_ICON");
    formClass.lpszClassName = kFormClass;
    return RegisterClassExW(&formClass) != 0;
  }();
  (void)registered;
}

DWORD formStyle(bool framed) {
  // Only the save dialog has a frame, with a title and a close button.
  return framed ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
}

std::wstring windowText(HWND handle) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  const int length = GetWindowTextW(handle, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

}  // namespace

FormWindow::FormWindow(Window& window, FormResources resources)
    : window_(&window), resources_(resources) {
  registerFormClass();
  const std::wstring caption = toWide(window.caption());
  handle_ = CreateWindowExW(0, kFormClass, caption.c_str(), formStyle(window.framed()), 0, 0, 0, 0,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProc));
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  // Captions with several lines (the panel's buttons say which window they open or close).
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);
  createControls();
  applyGeometry();
}

FormWindow::~FormWindow() {
  if (stretchedDc_ != nullptr) {
    SelectObject(stretchedDc_, stretchedOld_);
    DeleteDC(stretchedDc_);
  }
  if (stretchedBitmap_ != nullptr) DeleteObject(stretchedBitmap_);
  if (handle_ != nullptr) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void FormWindow::detach(std::function<void()> destroyed) {
  window_ = nullptr;
  destroyed_ = std::move(destroyed);
  if (GetCapture() == handle_) ReleaseCapture();
  ShowWindow(handle_, SW_HIDE);
  PostMessageW(handle_, kDestroyLater, 0, 0);
}

// ---- controls ------------------------------------------------------------------------------

void FormWindow::createControls() {
  // System controls in the order of the layers, so that later ones lie on top.
  for (Control* control : window_->controls())
    if (layerOf(control->kind()) == 2) createChild(*control);
  for (Control* control : window_->controls())
    if (control->kind() != ControlKind::Line) addTooltip(*control);
}

void FormWindow::createChild(Control& control) {
  const wchar_t* systemClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_TABSTOP;
  DWORD extended = 0;
  switch (control.kind()) {
    case ControlKind::TextField:
      systemClass = L"EDIT";
      // A thin border: the narrow fields (two digits in 17 pixels) must show their whole text.
      style |= WS_BORDER | ES_AUTOHSCROLL | ES_LEFT;
      break;
    case ControlKind::Button:
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::CheckBox:
      // The window decides what a click does to the box: no automatic toggle.
      style |= BS_CHECKBOX;
      break;
    case ControlKind::List:
      systemClass = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    default:
      return;
  }
  HWND child = CreateWindowExW(extended, systemClass, L"", style, 0, 0, 0, 0, handle_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT,
               reinterpret_cast<WPARAM>(resources_.fonts.font(control.look().font)), FALSE);
  if (control.kind() == ControlKind::TextField) {
    SendMessageW(child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    if (control.maxLength() > 0)
      SendMessageW(child, EM_SETLIMITTEXT, static_cast<WPARAM>(control.maxLength()), 0);
  }
  SetWindowSubclass(child, childProc, 1, reinterpret_cast<DWORD_PTR>(this));
  children_[control.name()] = child;
  for (ControlProperty p :
       {ControlProperty::Geometry, ControlProperty::Text, ControlProperty::Enabled,
        ControlProperty::Visible, ControlProperty::Checked, ControlProperty::Items})
    showChildProperty(child, control, p);
}

HWND FormWindow::controlHandle(const std::string& name) const {
  auto it = children_.find(name);
  return it == children_.end() ? nullptr : it->second;
}

std::string FormWindow::childName(HWND child) const {
  for (const auto& [name, handle] : children_)
    if (handle == child) return name;
  return {};
}

RECT FormWindow::pixelRect(const Control& control) const {
  return twipsToPixels(control.rect());
}

void FormWindow::addTooltip(const Control& control) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = handle_;
  if (HWND child = controlHandle(control.name())) {
    tool.uFlags |= TTF_IDISHWND;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
  } else {
    tool.uId = reinterpret_cast<UINT_PTR>(&control);
    tool.rect = pixelRect(control);
  }
  std::wstring text = toWide(control.tooltip());
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::updateTooltip(const Control& control) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = handle_;
  HWND child = controlHandle(control.name());
  tool.uId =
      child != nullptr ? reinterpret_cast<UINT_PTR>(child) : reinterpret_cast<UINT_PTR>(&control);
  std::wstring text = toWide(control.tooltip());
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  if (child == nullptr) {
    tool.rect = pixelRect(control);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void FormWindow::showControl(Control& control, ControlProperty property) {
  if (property == ControlProperty::Tooltip ||
      (property == ControlProperty::Geometry && drawnByForm(control.kind()))) {
    updateTooltip(control);
  }
  if (HWND child = controlHandle(control.name())) {
    showChildProperty(child, control, property);
    return;
  }
  if (property == ControlProperty::Tooltip) return;
  // Drawn by the window: repaint. Lines may be anywhere, labels only where they were and are.
  InvalidateRect(handle_, nullptr, FALSE);
}

void FormWindow::showChildProperty(HWND child, const Control& control, ControlProperty property) {
  switch (property) {
    case ControlProperty::Geometry: {
      const RECT r = pixelRect(control);
      int height = r.bottom - r.top;
      if (control.kind() == ControlKind::List) {
        // A drop-down list's window includes its open list.
        height += kListRows * (height > 0 ? height : 16);
      }
      SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case ControlProperty::Text: {
      if (control.kind() == ControlKind::List) break;
      const std::wstring text = control.kind() == ControlKind::TextField
                                    ? toWide(control.text())
                                    : displayText(control.text());
      if (windowText(child) == text) break;
      writingField_ = true;
      SetWindowTextW(child, text.c_str());
      writingField_ = false;
      // Typing goes on at the end of what the model holds; a field the user is not typing in
      // shows the start of its text (the narrow fields cannot show all of a wide one).
      if (control.kind() == ControlKind::TextField) {
        const auto caret = static_cast<WPARAM>(GetFocus() == child ? text.size() : 0);
        SendMessageW(child, EM_SETSEL, caret, static_cast<LPARAM>(caret));
      }
      break;
    }
    case ControlProperty::Tooltip:
      break;
    case ControlProperty::Enabled:
      EnableWindow(child, control.enabled() ? TRUE : FALSE);
      break;
    case ControlProperty::Visible:
      ShowWindow(child, control.visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case ControlProperty::Checked:
      if (control.kind() == ControlKind::CheckBox)
        SendMessageW(child, BM_SETCHECK, control.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlProperty::Items:
      if (control.kind() == ControlKind::List) {
        const int shown = static_cast<int>(SendMessageW(child, CB_GETCOUNT, 0, 0));
        bool same = shown == static_cast<int>(control.items().size());
        for (int i = 0; same && i < shown; ++i) {
          const auto length = SendMessageW(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
          std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
          SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text.data()));
          text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
          same = text == displayText(control.items()[static_cast<std::size_t>(i)].text);
        }
        if (!same) {
          SendMessageW(child, CB_RESETCONTENT, 0, 0);
          for (const ListItem& item : control.items()) {
            const std::wstring text = displayText(item.text);
            SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
          }
        }
        SendMessageW(child, CB_SETCURSEL, static_cast<WPARAM>(control.listIndex()), 0);
      }
      break;
  }
}

// ---- the window as a whole -----------------------------------------------------------------

void FormWindow::applyGeometry() {
  if (window_ == nullptr) return;
  const RECT r = twipsToPixels(window_->rect());
  RECT outer{0, 0, r.right - r.left, r.bottom - r.top};
  // The model's size is the inside of the window; a frame goes round it, from its position.
  if (window_->framed()) AdjustWindowRectEx(&outer, formStyle(true), FALSE, 0);
  SetWindowPos(handle_, nullptr, r.left, r.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::applyCaption() {
  if (window_ == nullptr) return;
  SetWindowTextW(handle_, toWide(window_->caption()).c_str());
}

void FormWindow::applyVisible() {
  if (window_ == nullptr) return;
  // The program itself says which window gets the keyboard focus (the magnifier, for one,
  // leaves it with the panel): showing a window does not activate it.
  ShowWindow(handle_, window_->visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void FormWindow::applyFocus() {
  if (window_ == nullptr || !window_->visible()) return;
  if (GetForegroundWindow() != handle_) SetForegroundWindow(handle_);
  if (GetActiveWindow() != handle_) SetActiveWindow(handle_);
  HWND target = controlHandle(window_->focusedControl());
  if (target == nullptr || !IsWindowEnabled(target) || !IsWindowVisible(target)) target = handle_;
  if (GetFocus() != target) SetFocus(target);
}

void FormWindow::keepTopmost() {
  // Position and size stay; the keyboard focus is the program's own choice, not this call's.
  SetWindowPos(handle_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::shapeElliptic(int width, int height) {
  // The system owns the region once the window has it.
  SetWindowRgn(handle_, CreateEllipticRgn(0, 0, width, height), TRUE);
}

void FormWindow::showStretched(PixelRect target, PixelRect source) {
  if (target.width <= 0 || target.height <= 0) return;
  HDC screen = GetDC(nullptr);
  if (stretchedDc_ == nullptr || target.width != stretchTarget_.width ||
      target.height != stretchTarget_.height) {
    if (stretchedDc_ != nullptr) {
      SelectObject(stretchedDc_, stretchedOld_);
      DeleteDC(stretchedDc_);
      DeleteObject(stretchedBitmap_);
    }
    stretchedDc_ = CreateCompatibleDC(screen);
    stretchedBitmap_ = CreateCompatibleBitmap(screen, target.width, target.height);
    stretchedOld_ = SelectObject(stretchedDc_, stretchedBitmap_);
  }
  // Whole pixels, no smoothing: the enlarged picture shows the screen's pixels as they are.
  SetStretchBltMode(stretchedDc_, COLORONCOLOR);
  StretchBlt(stretchedDc_, 0, 0, target.width, target.height, screen, source.x, source.y,
             source.width, source.height, SRCCOPY);
  ReleaseDC(nullptr, screen);
  stretchTarget_ = target;
  InvalidateRect(handle_, nullptr, FALSE);
}

// ---- painting ------------------------------------------------------------------------------

void FormWindow::paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (stretchedDc_ != nullptr)
    BitBlt(dc, stretchTarget_.x, stretchTarget_.y, stretchTarget_.width, stretchTarget_.height,
           stretchedDc_, 0, 0, SRCCOPY);
  if (window_ == nullptr) return;
  for (const Control* control : window_->controls()) {
    if (control->kind() != ControlKind::Line || !control->visible()) continue;
    const ControlLook& look = control->look();
    const COLORREF color = look.foreground ? toColorRef(*look.foreground) : RGB(0, 0, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    const int x1 = twipsToPixels(look.lineX1);
    const int y1 = twipsToPixels(look.lineY1);
    const int x2 = twipsToPixels(look.lineX2);
    const int y2 = twipsToPixels(look.lineY2);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SetPixel(dc, x2, y2, color);  // a line includes its last point
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  for (int layer = 0; layer <= 1; ++layer)
    for (const Control* control : window_->controls())
      if (layerOf(control->kind()) == layer && control->visible()) paintDrawn(dc, *control);
}

void FormWindow::paintDrawn(HDC dc, const Control& control) {
  const RECT box = pixelRect(control);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  const ControlLook& look = control.look();
  if (look.background) {
    HBRUSH brush = CreateSolidBrush(toColorRef(*look.background));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
  }
  if (control.kind() == ControlKind::Image) {
    if (const Picture* picture = resources_.pictures.get(look.picture))
      Pictures::draw(dc, *picture, box.left, box.top);
  } else if (!control.text().empty()) {
    SelectObject(dc, resources_.fonts.font(look.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !control.enabled() ? GetSysColor(COLOR_GRAYTEXT)
                     : look.foreground  ? toColorRef(*look.foreground)
                                        : RGB(0, 0, 0));
    drawCaption(dc, control.text(), box, GdiFonts::pixelSize(look.font) + 1);
  }
  RestoreDC(dc, saved);
}

// ---- user input ----------------------------------------------------------------------------

const Control* FormWindow::drawnAt(POINT point) const {
  if (window_ == nullptr) return nullptr;
  const auto& controls = window_->controls();
  for (int layer = 1; layer >= 0; --layer)
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      const Control* control = *it;
      if (layerOf(control->kind()) != layer || !control->visible()) continue;
      const RECT box = pixelRect(*control);
      if (PtInRect(&box, point)) return control;
    }
  return nullptr;
}

bool FormWindow::fire(WindowEvent event, const std::string& controlName) {
  const bool handled = window_ != nullptr && window_->fire(event, controlName);
  inputDelivered();
  return handled;
}

void FormWindow::inputDelivered() {
  // The handler may have closed the window: then it has no timers left.
  if (window_ == nullptr) return;
  for (Timer* timer : window_->timers()) timer->wakeFor(TimerWake::Input);
}

void FormWindow::mouseDown(POINT point, bool doubleClick) {
  const Control* control = drawnAt(point);
  pressed_ = control != nullptr ? control->name() : std::string();
  pressing_ = true;
  afterDoubleClick_ = doubleClick;
  // The release comes back here even when the pointer has left the window meanwhile (that is
  // what ends a drag).
  SetCapture(handle_);
  // The second press of a double-click reports the double-click instead of a press.
  fire(doubleClick ? WindowEvent::DblClick : WindowEvent::MouseDown, pressed_);
}

void FormWindow::mouseUp(POINT point) {
  if (!pressing_) return;
  pressing_ = false;
  if (GetCapture() == handle_) ReleaseCapture();
  const std::string name = pressed_;
  bool click = false;
  if (!name.empty() && !afterDoubleClick_ && window_ != nullptr)
    if (const Control* control = window_->control(name)) {
      const RECT box = pixelRect(*control);
      click = PtInRect(&box, point) != FALSE;
    }
  afterDoubleClick_ = false;
  fire(WindowEvent::MouseUp, name);
  if (click) fire(WindowEvent::Click, name);
}

void FormWindow::command(HWND child, WORD code) {
  if (window_ == nullptr) return;
  const std::string name = childName(child);
  if (name.empty()) return;
  const Control* control = window_->control(name);
  if (control == nullptr) return;
  switch (control->kind()) {
    case ControlKind::TextField:
      if (code == EN_CHANGE && !writingField_) {
        window_->typeText(name, fromWide(windowText(child)));
        // The model may have refused or shortened the text: show what it holds.
        if (window_ != nullptr)
          if (const Control* c = window_->control(name))
            showChildProperty(child, *c, ControlProperty::Text);
        inputDelivered();
      }
      break;
    case ControlKind::Button:
      if (code == BN_CLICKED) fire(WindowEvent::Click, name);
      break;
    case ControlKind::CheckBox:
      if (code == BN_CLICKED) {
        SendMessageW(child, BM_SETCHECK, control->checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        fire(WindowEvent::Click, name);
      }
      break;
    case ControlKind::List:
      if (code == CBN_SELENDOK) {
        const auto index = static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0));
        if (index >= 0) {
          window_->selectItem(name, index);
          inputDelivered();
        }
      }
      break;
    default:
      break;
  }
}

void FormWindow::moveFocusAlong(HWND from, bool backwards) {
  if (window_ == nullptr) return;
  // The focus moves through the controls in the window's own order, skipping those that
  // cannot take it now.
  std::vector<HWND> order;
  for (const std::string& name : window_->tabOrder())
    if (HWND child = controlHandle(name))
      if (IsWindowVisible(child) && IsWindowEnabled(child)) order.push_back(child);
  if (order.empty()) return;
  auto at = std::find(order.begin(), order.end(), from);
  std::size_t index = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
  index = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
  if (at == order.end()) index = 0;
  SetFocus(order[index]);
}

// ---- messages ------------------------------------------------------------------------------

LRESULT CALLBACK FormWindow::formProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    // Last: it may delete this object.
    if (self->destroyed_) {
      auto destroyed = std::move(self->destroyed_);
      destroyed();
    }
    return DefWindowProcW(handle, message, wParam, lParam);
  }
  return self->handleMessage(message, wParam, lParam);
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(handle_, &ps);
      RECT client;
      GetClientRect(handle_, &client);
      // Drawn off the screen first: the panel's lines change every few ticks without a flicker.
      HDC buffer = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1),
                                              std::max<LONG>(client.bottom, 1));
      HGDIOBJ old = SelectObject(buffer, bitmap);
      paint(buffer, client);
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      SelectObject(buffer, old);
      DeleteObject(bitmap);
      DeleteDC(buffer);
      EndPaint(handle_, &ps);
      return 0;
    }
    // Every button presses, clicks and double-clicks alike, as on the other desktops.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      mouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      mouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      mouseUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away (a message box, another program): the press ends here.
      if (pressing_ && reinterpret_cast<HWND>(lParam) != handle_) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(handle_, &point);
        mouseUp(point);
      }
      return 0;
    case WM_CHAR:
      // The typed character as the window's key handler expects it: Ctrl+W gives 23 and Esc
      // 27 here already.
      if (window_ != nullptr && window_->pressKey(static_cast<int>(wParam))) {
        inputDelivered();
        return 0;
      }
      break;
    case WM_COMMAND:
      if (lParam != 0) command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && window_ != nullptr && activated_) activated_();
      break;
    case WM_SETFOCUS:
      // Activated by the user or the system: the focus goes to the model's focused control.
      if (window_ != nullptr)
        if (HWND target = controlHandle(window_->focusedControl()))
          if (IsWindowEnabled(target) && IsWindowVisible(target)) {
            SetFocus(target);
            return 0;
          }
      return 0;
    case WM_CLOSE:
      // The close button (only the framed save dialog has one) or Alt+F4: the window decides;
      // the window goes when the model closes it.
      fire(WindowEvent::Close, {});
      return 0;
    case WM_DPICHANGED:
      // The layout is in physical pixels on every display: nothing to rescale.
      return 0;
    case kDestroyLater:
      DestroyWindow(handle_);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::childProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  return reinterpret_cast<FormWindow*>(self)->handleChild(child, message, wParam, lParam);
}

LRESULT FormWindow::handleChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(child, message, wParam, lParam);
      // The user put the focus here: the model follows.
      if (window_ != nullptr) window_->setFocus(childName(child));
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        moveFocusAlong(child, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\t') return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(child, childProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(child, message, wParam, lParam);
}

}  // namespace caromin
