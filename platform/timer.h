#pragma once
/// A window's timer as plain data: interval, enabled flag and tick handler. A scheduler (Qt
/// timers in the program, a virtual clock in tests) decides when the ticks happen.
#include <functional>
#include <string>

namespace caromin {

class Timer;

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
};

class Timer {
 public:
  Timer(TimerScheduler& scheduler, std::string name, int intervalMs, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  /// The period the scheduler uses: the interval, but never below kMinTimerPeriodMs.
  int period() const { return interval_ < kMinTimerPeriodMs ? kMinTimerPeriodMs : interval_; }
  bool enabled() const { return enabled_; }

  /// Starting a stopped timer begins a new period; starting a running one changes nothing.
  void setEnabled(bool enabled);
  /// A new interval restarts the period of a running timer.
  void setInterval(int intervalMs);

  /// Called by the scheduler when a period has elapsed.
  void tick();
  void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  TimerScheduler& scheduler_;
  std::string name_;
  int interval_;
  bool enabled_;
  std::function<void()> handler_;
};

}  // namespace caromin
