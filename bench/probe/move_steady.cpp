// move-steady: a hand moving the mouse, steadily: RATE pointer moves a second for SECONDS,
// back and forth across a rectangle of the screen, row after row.
#include <cstdio>

#include "commands.h"
#include "x_client.h"

namespace probe {

namespace {
constexpr int kStepPx = 12;
constexpr int kRowPx = 16;
}  // namespace

int moveSteady(const Args& args) {
  const char* usage = "SECONDS RATE X0 Y0 X1 Y1";
  if (args.size() != 6) return usageError("move-steady", usage, "needs six numbers");
  const auto seconds = toInt(args[0]), rate = toInt(args[1]);
  const auto x0 = toInt(args[2]), y0 = toInt(args[3]), x1 = toInt(args[4]), y1 = toInt(args[5]);
  if (!seconds || !rate || !x0 || !y0 || !x1 || !y1 || *seconds <= 0 || *rate <= 0 || *x1 <= *x0 ||
      *y1 <= *y0)
    return usageError("move-steady", usage, "bad number");
  const auto x = XClient::open();
  if (!x) return 1;

  const double period = 1000.0 / *rate;
  const double start = nowMs();
  Point at{*x0, *y0};
  int direction = 1;
  long moves = 0;
  // Each move is due at a fixed time from the start, so that a late one does not slow the rest.
  while (true) {
    const double due = start + static_cast<double>(moves) * period;
    if (due - start >= *seconds * 1000.0) break;
    sleepMs(due - nowMs());
    x->movePointer(at);
    ++moves;
    at.x += direction * kStepPx;
    if (at.x > *x1 || at.x < *x0) {
      direction = -direction;
      at.x += 2 * direction * kStepPx;
      at.y = at.y + kRowPx > *y1 ? *y0 : at.y + kRowPx;
    }
  }
  std::printf("%ld moves in %.3f s\n", moves, (nowMs() - start) / 1000);
  return 0;
}

}  // namespace probe
