#include "platform/fake/virtual_clock.h"

#include <limits>

namespace caromin {

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

/// `now + period`, held at the end of time rather than wrapping.
std::int64_t later(std::int64_t now, int period) {
  return now > kNever - period ? kNever : now + period;
}

}  // namespace

void VirtualClock::advance(std::int64_t ms) {
  // Saturates instead of wrapping, however far the caller asks to go.
  const std::int64_t end = ms <= 0 ? now_ : ms > kNever - now_ ? kNever : now_ + ms;
  for (;;) {
    auto next = due_.end();
    for (auto it = due_.begin(); it != due_.end(); ++it) {
      // A tick due at the very end of time never comes.
      if (it->second.at > end || it->second.at == kNever) continue;
      if (next == due_.end() || it->second.at < next->second.at ||
          (it->second.at == next->second.at && it->second.order < next->second.order))
        next = it;
    }
    if (next == due_.end()) break;
    Timer* timer = next->first;
    now_ = next->second.at;
    // Re-armed before the tick, so a handler that stops or restarts its timer has the last word.
    next->second = {later(now_, timer->period()), nextOrder_++};
    timer->tick();
  }
  now_ = end;
}

void VirtualClock::timerChanged(Timer& timer) {
  if (timer.enabled())
    due_[&timer] = {later(now_, timer.period()), nextOrder_++};
  else
    due_.erase(&timer);
}

void VirtualClock::timerRemoved(Timer& timer) {
  due_.erase(&timer);
}

}  // namespace caromin
