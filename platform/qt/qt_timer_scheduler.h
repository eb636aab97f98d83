#pragma once
/// Drives the windows' timer models with Qt timers on the event loop.
#include <QTimer>
#include <memory>
#include <unordered_map>

#include "platform/timer.h"

namespace caromin {

class QtTimerScheduler final : public TimerScheduler {
 public:
  void timerChanged(Timer& timer) override;
  void timerRemoved(Timer& timer) override;

 private:
  std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace caromin
