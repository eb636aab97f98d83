// The Win32 timers that follow the pointer: woken by the mouse's raw input where Windows
// delivers it wherever the pointer is, ticking every period where it does not (under wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/timer.h"
#include "platform/win32/win32_timer_scheduler.h"

namespace caromin {
namespace {

/// Runs the message loop for `ms` milliseconds, or until `done` holds.
void pumpFor(
    DWORD ms, const std::function<bool()>& done = [] { return false; }) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (!done() && GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

TEST(Win32TimerWakeTest, RawMouseInputWakesTheTimersThatFollowThePointer) {
  Win32TimerScheduler scheduler(PointerMotionSource::RawInput);
  ASSERT_TRUE(scheduler.hearsPointerMotion()) << "the mouse's raw input was not registered";
  int ticks = 0;
  Timer follow(scheduler, "follow", 50, true, TimerWake::PointerMotion);
  follow.setHandler([&] { ++ticks; });
  pumpFor(5000, [&] { return ticks >= 1; });
  ASSERT_EQ(ticks, 1) << "no first tick one period after the start";
  pumpFor(400);
  EXPECT_EQ(ticks, 1) << "ticked with no mouse input";

  // A report of the mouse, as the system sends it to the registered window.
  PostMessageW(scheduler.messageWindow(), WM_INPUT, RIM_INPUT, 0);
  pumpFor(5000, [&] { return ticks >= 2; });
  EXPECT_EQ(ticks, 2) << "the mouse's report did not wake the timer";
  pumpFor(400);
  EXPECT_EQ(ticks, 2) << "ticked on after the report";
}

TEST(Win32TimerWakeTest, WithoutRawInputTheyTickEveryPeriodAsWineNeeds) {
  // Wine delivers raw input only over the program's own windows: it reads every period.
  EXPECT_FALSE(Win32TimerScheduler().hearsPointerMotion()) << "under wine";
  Win32TimerScheduler scheduler(PointerMotionSource::EveryPeriod);
  EXPECT_FALSE(scheduler.hearsPointerMotion());
  int ticks = 0;
  Timer follow(scheduler, "follow", 50, true, TimerWake::PointerMotion);
  follow.setHandler([&] { ++ticks; });
  pumpFor(5000, [&] { return ticks >= 4; });
  EXPECT_GE(ticks, 4) << "stopped ticking with no mouse input";
}

}  // namespace
}  // namespace caromin
