/*
 * Forwards each change of a Timer's state to its scheduler, which decides when tick runs. The
 * constructor announces only a timer that starts enabled, and the destructor reports removal every
 * time, so the scheduler can drop any reference to the timer. tick and wakeFor do nothing while
 * the timer is disabled.
 */
#include "platform/timer.h"

namespace caromin {

Timer::Timer(TimerScheduler& scheduler, std::string name, int intervalMs, bool enabled,
             TimerWake wake)
    : scheduler_(scheduler),
      name_(std::move(name)),
      interval_(intervalMs),
      enabled_(enabled),
      wake_(wake) {
  if (enabled_) scheduler_.timerChanged(*this);
}

Timer::~Timer() {
  scheduler_.timerRemoved(*this);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  scheduler_.timerChanged(*this);
}

void Timer::setInterval(int intervalMs) {
  if (intervalMs == interval_) return;
  interval_ = intervalMs;
  // A stopped timer's new interval is only stored; the scheduler learns of it when
  // setEnabled(true) reports the change.
  if (enabled_) scheduler_.timerChanged(*this);
}

void Timer::tick() {
  if (enabled_ && handler_) handler_();
}

void Timer::wakeFor(TimerWake event) {
  // A Period timer is ticked every period anyway, so an event never wakes it.
  if (enabled_ && event == wake_ && wake_ != TimerWake::Period) scheduler_.timerWoken(*this);
}

}  // namespace caromin
