#pragma once
/// Drives the windows' timer models with SetTimer on a message-only window. A timer that waits
/// for user input ticks once a period has passed after its start and then only when input has
/// reached its window, so that a window at rest does no work; a deferral ticks as soon as the
/// handler that started it has returned. The timers that follow the pointer are woken by the
/// mouse's raw input, which Windows delivers wherever the pointer is (RIDEV_INPUTSINK); where
/// that is not so (wine delivers it only over the program's own windows) or the mouse cannot
/// be registered, they read the pointer every period, which leads to the same outcome.
#include <windows.h>

#include <cstdint>
#include <map>

#include "platform/timer.h"

namespace caromin {

/// How the timers that follow the pointer learn that it moved.
enum class PointerMotionSource {
  /// Raw input on Windows, every period under wine.
  Automatic,
  RawInput,
  EveryPeriod,
};

class Win32TimerScheduler final : public TimerScheduler {
 public:
  explicit Win32TimerScheduler(PointerMotionSource source = PointerMotionSource::Automatic);
  ~Win32TimerScheduler() override;
  Win32TimerScheduler(const Win32TimerScheduler&) = delete;
  Win32TimerScheduler& operator=(const Win32TimerScheduler&) = delete;

  void timerChanged(Timer& timer) override;
  void timerRemoved(Timer& timer) override;
  void timerWoken(Timer& timer) override;

  /// Whether pointer motion wakes the timers that follow the pointer (else they tick every
  /// period).
  bool hearsPointerMotion() const { return hearsPointerMotion_; }
  /// The pointer moved without the mouse (the program moved it: no raw input says so). The
  /// timers that follow it look.
  void pointerMoved();
  /// The window that receives the ticks and the raw input, for tests.
  HWND messageWindow() const { return window_; }

 private:
  struct Scheduled {
    UINT_PTR id = 0;
    /// A system timer (or a posted deferral) is pending.
    bool armed = false;
    ULONGLONG lastTickMs = 0;
  };
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool wokenOnly(const Timer& timer) const {
    return timer.wake() == TimerWake::Input ||
           (timer.wake() == TimerWake::PointerMotion && hearsPointerMotion_);
  }
  void arm(Scheduled& scheduled, UINT periodMs);
  void disarm(Scheduled& scheduled);
  void fire(UINT_PTR id);

  HWND window_ = nullptr;
  bool hearsPointerMotion_ = false;
  /// Ids are never used twice: a tick already queued for a removed timer finds nothing.
  UINT_PTR nextId_ = 1;
  std::map<Timer*, Scheduled> timers_;
  std::map<UINT_PTR, Timer*> byId_;
};

}  // namespace caromin
