/*
 * Holds one Xlib connection known to offer XTest, with a monotonic millisecond clock and a sleep
 * beside it; open is the only way to get a client, and the move-only object closes its connection
 * when destroyed.
 */
#include "x_client.h"

#include <X11/extensions/XTest.h>
#include <fcntl.h>

#include <cstdio>
#include <ctime>
#include <utility>

namespace probe {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Monotonic, so setting the system clock cannot bend an interval; 5 s and 250000000 ns give 5250
  // ms.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleepMs(double ms) {
  if (ms <= 0) return;
  const auto ns = static_cast<long long>(ms * 1e6);
  timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  // An interrupted nanosleep leaves the unslept time in t, so the loop sleeps on until the whole
  // delay has passed.
  while (nanosleep(&t, &t) != 0) {
  }
}

std::optional<XClient> XClient::open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "probe: cannot open the X display (is DISPLAY set?)\n");
    return std::nullopt;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "probe: the X server has no XTest extension\n");
    XCloseDisplay(display);
    return std::nullopt;
  }
  // A program the probe starts must not inherit the probe's connection.
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  return XClient(display, DefaultRootWindow(display));
}

XClient::XClient(XClient&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), root_(other.root_) {}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

Point XClient::pointer() const {
  ::Window rootReturn = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &wx, &wy, &mask);
  return {x, y};
}

void XClient::movePointer(Point to) const {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), to.x, to.y, CurrentTime);
  // XSync waits until the server has applied the move, so an immediate pointer() sees it.
  XSync(display_, False);
}

bool XClient::key(const std::string& keysym, bool press) const {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) return false;
  XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
  XFlush(display_);
  return true;
}

}  // namespace probe
