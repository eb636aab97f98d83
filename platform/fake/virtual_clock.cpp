#include "platform/fake/virtual_clock.h"

namespace caromin {

void VirtualClock::advance(std::int64_t ms) {
  const std::int64_t end = now_ + (ms > 0 ? ms : 0);
  for (;;) {
    auto next = due_.end();
    for (auto it = due_.begin(); it != due_.end(); ++it) {
      if (it->second.at > end) continue;
      if (next == due_.end() || it->second.at < next->second.at ||
          (it->second.at == next->second.at && it->second.order < next->second.order))
        next = it;
    }
    if (next == due_.end()) break;
    Timer* timer = next->first;
    now_ = next->second.at;
    // Re-armed before the tick, so a handler that stops or restarts its timer has the last word.
    next->second = {now_ + timer->period(), nextOrder_++};
    timer->tick();
  }
  now_ = end;
}

void VirtualClock::timerChanged(Timer& timer) {
  if (timer.enabled())
    due_[&timer] = {now_ + timer.period(), nextOrder_++};
  else
    due_.erase(&timer);
}

void VirtualClock::timerRemoved(Timer& timer) {
  due_.erase(&timer);
}

}  // namespace caromin
