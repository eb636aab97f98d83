// shot: types the digit that completes a shot and follows what the pointer does after it: the
// delay to the glide's first step, the glide's speed, and how long the pointer is held at the
// aim point afterwards.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "commands.h"
#include "x_client.h"

namespace probe {

namespace {

constexpr double kPollMs = 0.2;
constexpr double kFirstStepTimeoutMs = 2000;
/// The glide moves every tick (10 ms); this long without a move, it has arrived.
constexpr double kArrivedAfterMs = 150;
/// Pulled back no more for this long, the pointer is the user's again.
constexpr double kReleasedAfterMs = 500;
constexpr double kHoldTimeoutMs = 15000;

struct Change {
  double ms;
  Point at;
};

/// The pointer's moves from the key press until it has rested for kArrivedAfterMs.
std::vector<Change> traceGlide(const XClient& x, Point start, double pressed) {
  std::vector<Change> changes;
  Point last = start;
  double lastMs = pressed;
  while (true) {
    const Point now = x.pointer();
    const double seen = nowMs();
    if (now != last) {
      changes.push_back({seen, now});
      last = now;
      lastMs = seen;
    } else if (changes.empty() ? seen - pressed > kFirstStepTimeoutMs
                               : seen - lastMs > kArrivedAfterMs) {
      return changes;
    }
    sleepMs(kPollMs);
  }
}

/// Pixels per second along the axis that travels further, over the glide's whole steps: from
/// the first move to the last one whose step along that axis is a multiple of 30 pixels (the
/// final, shorter snap onto the aim point is left out).
double glideSpeed(Point start, const std::vector<Change>& changes) {
  const Point end = changes.back().at;
  const bool alongX = std::abs(end.x - start.x) >= std::abs(end.y - start.y);
  auto along = [alongX](Point p) { return alongX ? p.x : p.y; };
  std::size_t last = 0;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const int step = std::abs(along(changes[i].at) - along(changes[i - 1].at));
    if (step != 0 && step % 30 == 0) last = i;
  }
  if (last == 0) return 0;
  const double px = std::abs(along(changes[last].at) - along(changes[0].at));
  return px / (changes[last].ms - changes[0].ms) * 1000;
}

struct Hold {
  double lastPullMs = -1;  // when the pointer was last seen put back; -1: never
  int pulls = 0;
  bool ok = false;
};

/// Moves the pointer one pixel off AIM and sees whether the program puts it back, again and
/// again, until it stays off for kReleasedAfterMs.
Hold probeHold(const XClient& x, Point aim) {
  const Point off{aim.x > 0 ? aim.x - 1 : aim.x + 1, aim.y};
  Hold hold;
  x.movePointer(off);
  double offSince = nowMs();
  const double begin = offSince;
  while (true) {
    const Point now = x.pointer();
    const double seen = nowMs();
    if (now == aim) {
      hold.lastPullMs = seen;
      ++hold.pulls;
      x.movePointer(off);
      offSince = nowMs();
    } else if (now != off) {
      std::fprintf(stderr, "probe shot: during the hold the pointer went to (%d,%d)\n", now.x,
                   now.y);
      return hold;
    } else if (seen - offSince > kReleasedAfterMs) {
      hold.ok = true;
      return hold;
    }
    if (seen - begin > kHoldTimeoutMs) {
      std::fprintf(stderr, "probe shot: the pointer was still held after %.0f ms\n",
                   kHoldTimeoutMs);
      return hold;
    }
    sleepMs(kPollMs);
  }
}

}  // namespace

int shot(const Args& args) {
  const char* usage = "KEY X Y";
  if (args.size() != 3) return usageError("shot", usage, "needs three arguments");
  const auto sx = toInt(args[1]), sy = toInt(args[2]);
  if (!sx || !sy) return usageError("shot", usage, "bad number");
  const auto x = XClient::open();
  if (!x) return 1;
  if (XStringToKeysym(args[0].c_str()) == NoSymbol)
    return usageError("shot", usage, "unknown key " + args[0]);

  const Point start{*sx, *sy};
  x->movePointer(start);
  sleepMs(300);
  const double pressed = nowMs();
  x->key(args[0], true);
  x->key(args[0], false);
  const std::vector<Change> changes = traceGlide(*x, start, pressed);
  if (changes.empty()) {
    std::fprintf(stderr, "probe shot: the pointer did not move within %.0f ms of the key\n",
                 kFirstStepTimeoutMs);
    return 1;
  }
  std::fprintf(stderr, "glide from (%d,%d), key at 0 ms:\n", start.x, start.y);
  for (const Change& c : changes)
    std::fprintf(stderr, "  %8.3f ms  (%d,%d)\n", c.ms - pressed, c.at.x, c.at.y);

  const Point aim = changes.back().at;
  const double arrived = changes.back().ms;
  const Hold hold = probeHold(*x, aim);
  if (!hold.ok) return 1;
  std::fprintf(stderr, "hold: %d pulls back, the last %.3f ms after the arrival\n", hold.pulls,
               hold.lastPullMs < 0 ? 0 : hold.lastPullMs - arrived);

  std::printf(
      "first_step_ms=%.3f glide_ms=%.3f moves=%zu speed_px_s=%.1f hold_ms=%.3f "
      "pulls=%d aim=%d,%d\n",
      changes.front().ms - pressed, arrived - changes.front().ms, changes.size(),
      glideSpeed(start, changes), hold.lastPullMs < 0 ? 0 : hold.lastPullMs - arrived, hold.pulls,
      aim.x, aim.y);
  return 0;
}

}  // namespace probe
