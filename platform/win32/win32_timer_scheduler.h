#pragma once
/// Drives the windows' timer models with SetTimer on a message-only window. A timer that waits
/// for user input ticks once a period has passed after its start and then only when input has
/// reached its window, so that a window at rest does no work; a deferral ticks as soon as the
/// handler that started it has returned. Pointer motion cannot be heard without a system-wide
/// hook, so the timers that follow the pointer read it every period, which leads to the same
/// outcome.
#include <windows.h>

#include <cstdint>
#include <map>

#include "platform/timer.h"

namespace caromin {

class Win32TimerScheduler final : public TimerScheduler {
 public:
  Win32TimerScheduler();
  ~Win32TimerScheduler() override;
  Win32TimerScheduler(const Win32TimerScheduler&) = delete;
  Win32TimerScheduler& operator=(const Win32TimerScheduler&) = delete;

  void timerChanged(Timer& timer) override;
  void timerRemoved(Timer& timer) override;
  void timerWoken(Timer& timer) override;

 private:
  struct Scheduled {
    UINT_PTR id = 0;
    /// A system timer (or a posted deferral) is pending.
    bool armed = false;
    ULONGLONG lastTickMs = 0;
  };
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool wokenOnly(const Timer& timer) const { return timer.wake() == TimerWake::Input; }
  void arm(Scheduled& scheduled, UINT periodMs);
  void disarm(Scheduled& scheduled);
  void fire(UINT_PTR id);

  HWND window_ = nullptr;
  /// Ids are never used twice: a tick already queued for a removed timer finds nothing.
  UINT_PTR nextId_ = 1;
  std::map<Timer*, Scheduled> timers_;
  std::map<UINT_PTR, Timer*> byId_;
};

}  // namespace caromin
