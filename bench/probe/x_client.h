#pragma once
/// The probe's view of the X server: the real pointer, synthetic input through XTest and a
/// monotonic clock. Everything is measured from outside the program under test.
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace probe {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

/// Milliseconds on the monotonic clock.
double nowMs();
void sleepMs(double ms);

class XClient {
 public:
  /// Opens $DISPLAY and checks that XTest is there; nullopt (with a message) otherwise.
  static std::optional<XClient> open();
  XClient(XClient&& other) noexcept;
  XClient& operator=(XClient&&) = delete;
  XClient(const XClient&) = delete;
  ~XClient();

  Display* display() const { return display_; }
  ::Window root() const { return root_; }

  /// The pointer as the server has it now (one round trip).
  Point pointer() const;
  /// Moves the pointer as a mouse would (XTest motion) and waits for the server to take it.
  void movePointer(Point to) const;
  /// Presses or releases the key that types KEYSYM (an X keysym name such as "w", "3",
  /// "Control_L"); sent at once, without waiting for a reply. False when no key types it.
  bool key(const std::string& keysym, bool press) const;

 private:
  XClient(Display* display, ::Window root) : display_(display), root_(root) {}
  Display* display_;
  ::Window root_;
};

}  // namespace probe
