#pragma once
/// Drives the windows' timers on a virtual clock: time moves only when told, and every tick
/// that falls due runs in order of its due time (ties in the order the timers were armed).
#include <cstdint>
#include <map>

#include "platform/timer.h"

namespace caromin {

class VirtualClock final : public TimerScheduler {
 public:
  std::int64_t now() const { return now_; }
  /// Moves the clock forward by `ms`, running every tick that falls due on the way.
  void advance(std::int64_t ms);

  void timerChanged(Timer& timer) override;
  void timerRemoved(Timer& timer) override;

 private:
  struct Due {
    std::int64_t at = 0;
    std::uint64_t order = 0;
  };
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<Timer*, Due> due_;
};

}  // namespace caromin
