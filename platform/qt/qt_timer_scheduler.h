#pragma once
/// Drives the windows' timer models with Qt timers on the event loop. A timer that waits for
/// pointer motion or user input ticks when that happens (at most once a period) rather than
/// every period, so that a program at rest does no work at all.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/timer.h"

namespace caromin {

class QtTimerScheduler final : public TimerScheduler {
 public:
  QtTimerScheduler();

  void timerChanged(Timer& timer) override;
  void timerRemoved(Timer& timer) override;
  void timerWoken(Timer& timer) override;

  /// Pointer motion can be heard: after each tick of a timer that follows the pointer,
  /// `afterTick` arranges for the next one, calling pointerMoved() at once (the pointer is
  /// still moving) or once the pointer moves. Called before any timer starts; without it
  /// timers that follow the pointer tick every period.
  void followPointer(std::function<void()> afterTick);
  /// The pointer has moved: every running timer that waits for it ticks.
  void pointerMoved();

 private:
  struct Scheduled {
    std::unique_ptr<QTimer> qt;
    qint64 lastTickMs = 0;
  };
  /// Whether `timer` ticks only when woken (after its first period).
  bool wokenOnly(const Timer& timer) const;
  void fire(Timer& timer, Scheduled& scheduled);

  std::unordered_map<Timer*, Scheduled> timers_;
  QElapsedTimer clock_;
  std::function<void()> afterFollowingTick_;
};

}  // namespace caromin
