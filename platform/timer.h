#pragma once
/// A window's timer as plain data: interval, enabled flag and tick handler. A scheduler (Qt
/// timers in the program, a virtual clock in tests) decides when the ticks happen.
#include <functional>
#include <string>

namespace caromin {

class Timer;

/// What a timer's handler waits for. A handler that polls for a change outside the program may
/// declare what that change is, so that a scheduler able to hear it ticks the timer when it
/// happens instead of every period. A scheduler that cannot hear it (the virtual clock, a
/// desktop without such events) ticks every period, which leads to the same outcome.
enum class TimerWake {
  /// Every period.
  Period,
  /// One period after the start; then, once the pointer has moved, at most once a period.
  PointerMotion,
  /// One period after the start; then, once user input has reached the timer's window, at
  /// most once a period.
  Input,
  /// The first tick as soon as the handler that started the timer has returned, then every
  /// period: a one-shot that only defers work past the running handler.
  Deferral,
};

/// No timer ticks more often than this: a shorter interval means "as fast as the platform
/// allows", and keeping that at 10 ms keeps the dwell and the glide at their intended pace.
constexpr int kMinTimerPeriodMs = 10;

class TimerScheduler {
 public:
  virtual ~TimerScheduler() = default;
  /// The timer was started, stopped or given a new interval.
  virtual void timerChanged(Timer& timer) = 0;
  /// The timer is about to be destroyed.
  virtual void timerRemoved(Timer& timer) = 0;
  /// What the running timer waits for has happened (see TimerWake). A scheduler that ticks
  /// every period anyway has nothing to do.
  virtual void timerWoken(Timer& /*timer*/) {}
};

class Timer {
 public:
  Timer(TimerScheduler& scheduler, std::string name, int intervalMs, bool enabled,
        TimerWake wake = TimerWake::Period);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  /// The period the scheduler uses: the interval, but never below kMinTimerPeriodMs.
  int period() const { return interval_ < kMinTimerPeriodMs ? kMinTimerPeriodMs : interval_; }
  bool enabled() const { return enabled_; }
  TimerWake wake() const { return wake_; }

  /// Starting a stopped timer begins a new period; starting a running one changes nothing.
  void setEnabled(bool enabled);
  /// A new interval restarts the period of a running timer.
  void setInterval(int intervalMs);

  /// Called by the scheduler when a period has elapsed.
  void tick();
  /// `event` happened: a running timer that waits for it asks its scheduler for a tick.
  void wakeFor(TimerWake event);
  void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  TimerScheduler& scheduler_;
  std::string name_;
  int interval_;
  bool enabled_;
  TimerWake wake_;
  std::function<void()> handler_;
};

}  // namespace caromin
