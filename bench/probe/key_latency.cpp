// key-latency: how long after a key press the pointer has moved by the key's nudge.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "x_client.h"

namespace probe {

namespace {

constexpr double kTimeoutMs = 1000;
/// Between presses: long enough for any periodic work of the program to have come round.
constexpr double kGapMs = 150;

/// Presses KEY (with Control when asked) once with the pointer at START; the time in ms
/// until the pointer shows START + MOVE, or a negative value when it does not.
double timeOnePress(const XClient& x, const std::string& key, bool ctrl, Point start, Point move) {
  x.movePointer(start);
  if (ctrl) {
    x.key("Control_L", true);
    XSync(x.display(), False);
  }
  sleepMs(kGapMs);
  const Point before = x.pointer();
  const Point want{before.x + move.x, before.y + move.y};
  double took = -1;
  const double pressed = nowMs();
  x.key(key, true);
  while (true) {
    const Point now = x.pointer();
    const double seen = nowMs();
    if (now == want) {
      took = seen - pressed;
      break;
    }
    if (now != before) {
      std::fprintf(stderr, "probe key-latency: the pointer went from (%d,%d) to (%d,%d)\n",
                   before.x, before.y, now.x, now.y);
      break;
    }
    if (seen - pressed > kTimeoutMs) {
      std::fprintf(stderr, "probe key-latency: the pointer did not move within %.0f ms\n",
                   kTimeoutMs);
      break;
    }
    sleepMs(0.1);
  }
  x.key(key, false);
  if (ctrl) x.key("Control_L", false);
  XSync(x.display(), False);
  return took;
}

}  // namespace

int keyLatency(const Args& args) {
  const char* usage = "KEY|ctrl+KEY DX DY COUNT X Y";
  if (args.size() != 6) return usageError("key-latency", usage, "needs six arguments");
  std::string key = args[0];
  const bool ctrl = key.rfind("ctrl+", 0) == 0;
  if (ctrl) key = key.substr(5);
  const auto dx = toInt(args[1]), dy = toInt(args[2]), count = toInt(args[3]);
  const auto sx = toInt(args[4]), sy = toInt(args[5]);
  if (!dx || !dy || !count || *count <= 0 || !sx || !sy)
    return usageError("key-latency", usage, "bad number");
  const auto x = XClient::open();
  if (!x) return 1;
  if (XStringToKeysym(key.c_str()) == NoSymbol)
    return usageError("key-latency", usage, "unknown key " + key);

  // One press first that is not counted: the first key a program sees may load its keyboard
  // map.
  if (timeOnePress(*x, key, ctrl, {*sx, *sy}, {*dx, *dy}) < 0) return 1;
  std::vector<double> times;
  for (int i = 0; i < *count; ++i) {
    const double t = timeOnePress(*x, key, ctrl, {*sx, *sy}, {*dx, *dy});
    if (t < 0) return 1;
    times.push_back(t);
  }
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i == 0 ? "" : " ", times[i]);
  std::printf("\n");
  return 0;
}

}  // namespace probe
