#include "platform/qt/qt_timer_scheduler.h"

namespace caromin {

void QtTimerScheduler::timerChanged(Timer& timer) {
  std::unique_ptr<QTimer>& qt = timers_[&timer];
  if (!qt) {
    qt = std::make_unique<QTimer>();
    // Precise: the dwell and the glide are measured in these ticks, and a coarse timer may
    // drift by 5 % of its interval.
    qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(qt.get(), &QTimer::timeout, [&timer] { timer.tick(); });
  }
  if (timer.enabled())
    qt->start(timer.period());  // (re)starts a full period, as the model asks
  else
    qt->stop();
}

void QtTimerScheduler::timerRemoved(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  // A window may close from its own timer's tick: the Qt timer is then still emitting, so it
  // is cut loose now and deleted once the event loop is back.
  QTimer* qt = it->second.release();
  timers_.erase(it);
  qt->stop();
  qt->disconnect();
  qt->deleteLater();
}

}  // namespace caromin
