#include "platform/win32/win32_timer_scheduler.h"

#include <vector>

#include "platform/win32/under_wine.h"

namespace caromin {

namespace {
constexpr wchar_t kClassName[] = L"CarominTimers";
constexpr UINT kDeferredTick = WM_APP + 1;
}  // namespace

Win32TimerScheduler::Win32TimerScheduler(PointerMotionSource source) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            windowClass.hInstance, nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (source == PointerMotionSource::Automatic)
    source = runningUnderWine() ? PointerMotionSource::EveryPeriod : PointerMotionSource::RawInput;
  if (source == PointerMotionSource::RawInput && window_ != nullptr) {
    // The mouse (generic desktop page, usage 2), heard by this window wherever the pointer is.
    RAWINPUTDEVICE mouse{};
    mouse.usUsagePage = 0x01;
    mouse.usUsage = 0x02;
    mouse.dwFlags = RIDEV_INPUTSINK;
    mouse.hwndTarget = window_;
    hearsPointerMotion_ = RegisterRawInputDevices(&mouse, 1, sizeof(mouse)) != FALSE;
  }
}

Win32TimerScheduler::~Win32TimerScheduler() {
  for (auto& [timer, scheduled] : timers_) disarm(scheduled);
  if (hearsPointerMotion_) {
    RAWINPUTDEVICE mouse{};
    mouse.usUsagePage = 0x01;
    mouse.usUsage = 0x02;
    mouse.dwFlags = RIDEV_REMOVE;
    RegisterRawInputDevices(&mouse, 1, sizeof(mouse));
  }
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK Win32TimerScheduler::windowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* self = reinterpret_cast<Win32TimerScheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && (message == WM_TIMER || message == kDeferredTick)) {
    self->fire(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  // Any report of the mouse may have moved the pointer: those that follow it look. (The
  // report itself is not read; the system frees it in DefWindowProc.)
  if (self != nullptr && message == WM_INPUT) self->pointerMoved();
  return DefWindowProcW(window, message, wParam, lParam);
}

void Win32TimerScheduler::arm(Scheduled& s, UINT periodMs) {
  // Below the system's minimum (10 ms) SetTimer takes the minimum, as the model asks.
  SetTimer(window_, s.id, periodMs, nullptr);
  s.armed = true;
}

void Win32TimerScheduler::disarm(Scheduled& s) {
  if (s.armed) KillTimer(window_, s.id);
  s.armed = false;
}

void Win32TimerScheduler::timerChanged(Timer& timer) {
  Scheduled& s = timers_[&timer];
  if (s.id == 0) {
    s.id = nextId_++;
    byId_[s.id] = &timer;
  }
  disarm(s);
  if (!timer.enabled()) return;
  if (timer.wake() == TimerWake::Deferral) {
    // Posted messages come before timer messages: the tick follows the running handler.
    PostMessageW(window_, kDeferredTick, s.id, 0);
    s.armed = true;
    return;
  }
  // Every (re)start begins a full period.
  arm(s, static_cast<UINT>(timer.period()));
}

void Win32TimerScheduler::fire(UINT_PTR id) {
  auto found = byId_.find(id);
  if (found == byId_.end()) return;
  Timer& timer = *found->second;
  Scheduled& s = timers_[&timer];
  if (!timer.enabled()) {
    disarm(s);
    return;
  }
  s.lastTickMs = GetTickCount64();
  if (timer.wake() == TimerWake::Deferral) {
    // After the deferred first tick the timer keeps its period, should the handler leave it on.
    arm(s, static_cast<UINT>(timer.period()));
  } else if (wokenOnly(timer)) {
    disarm(s);
  }
  // Neither the timer nor `s` after the tick: its handler may remove the timer.
  timer.tick();
}

void Win32TimerScheduler::timerWoken(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end() || !timer.enabled() || !wokenOnly(timer)) return;
  Scheduled& s = it->second;
  if (s.armed) return;  // a tick is due already and will see this change too
  const ULONGLONG since = GetTickCount64() - s.lastTickMs;
  const auto period = static_cast<ULONGLONG>(timer.period());
  if (since >= period) {
    PostMessageW(window_, kDeferredTick, s.id, 0);
    s.armed = true;
  } else {
    arm(s, static_cast<UINT>(period - since));
  }
}

void Win32TimerScheduler::pointerMoved() {
  // Woken timers are collected first: a tick may add or remove timers.
  std::vector<Timer*> following;
  for (auto& [timer, s] : timers_)
    if (timer->wake() == TimerWake::PointerMotion) following.push_back(timer);
  for (Timer* timer : following) timer->wakeFor(TimerWake::PointerMotion);
}

void Win32TimerScheduler::timerRemoved(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  disarm(it->second);
  byId_.erase(it->second.id);
  timers_.erase(it);
}

}  // namespace caromin
