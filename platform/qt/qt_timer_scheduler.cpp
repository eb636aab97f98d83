#include "platform/qt/qt_timer_scheduler.h"

namespace caromin {

QtTimerScheduler::QtTimerScheduler() {
  clock_.start();
}

void QtTimerScheduler::followPointer(std::function<void()> afterTick) {
  afterFollowingTick_ = std::move(afterTick);
}

bool QtTimerScheduler::wokenOnly(const Timer& timer) const {
  return timer.wake() == TimerWake::Input ||
         (timer.wake() == TimerWake::PointerMotion && afterFollowingTick_);
}

void QtTimerScheduler::timerChanged(Timer& timer) {
  Scheduled& s = timers_[&timer];
  if (!s.qt) {
    s.qt = std::make_unique<QTimer>();
    // Precise: the dwell and the glide are measured in these ticks, and a coarse timer may
    // drift by 5 % of its interval.
    s.qt->setTimerType(Qt::PreciseTimer);
    // Map elements stay where they are until erased, and erasing disconnects first.
    QObject::connect(s.qt.get(), &QTimer::timeout, [this, &timer, &s] { fire(timer, s); });
  }
  if (!timer.enabled()) {
    s.qt->stop();
    return;
  }
  // Every (re)start begins a full period, as the model asks; only a deferral comes at once.
  if (timer.wake() == TimerWake::Deferral) {
    s.qt->setSingleShot(false);
    s.qt->start(0);
    return;
  }
  s.qt->setSingleShot(wokenOnly(timer));
  s.qt->start(timer.period());
}

void QtTimerScheduler::fire(Timer& timer, Scheduled& s) {
  s.lastTickMs = clock_.elapsed();
  // After the deferred first tick, the timer keeps its period should the handler leave it on.
  if (timer.wake() == TimerWake::Deferral && s.qt->interval() == 0)
    s.qt->setInterval(timer.period());
  const bool follows = timer.wake() == TimerWake::PointerMotion && afterFollowingTick_;
  // Neither the timer nor `s` after the tick: its handler may remove the timer.
  timer.tick();
  if (follows) afterFollowingTick_();
}

void QtTimerScheduler::timerWoken(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end() || !timer.enabled() || !wokenOnly(timer)) return;
  Scheduled& s = it->second;
  if (s.qt->isActive()) return;  // a tick is due already and will see this change too
  const qint64 since = clock_.elapsed() - s.lastTickMs;
  s.qt->start(since >= timer.period() ? 0 : static_cast<int>(timer.period() - since));
}

void QtTimerScheduler::pointerMoved() {
  for (auto& [timer, s] : timers_) timer->wakeFor(TimerWake::PointerMotion);
}

void QtTimerScheduler::timerRemoved(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  // A window may close from its own timer's tick: the Qt timer is then still emitting, so it
  // is cut loose now and deleted once the event loop is back.
  QTimer* qt = it->second.qt.release();
  timers_.erase(it);
  qt->stop();
  qt->disconnect();
  qt->deleteLater();
}

}  // namespace caromin
