#pragma once
/// Direct access to the X server for what Qt only offers in logical units: the pointer in
/// physical pixels (Qt rounds it to whole logical units on a scaled display) and the screen's
/// pixels. Available only when Qt runs on X11 (the xcb platform).
#include <QImage>
#include <memory>
#include <optional>

#include "platform/desktop.h"

struct xcb_connection_t;

namespace caromin {

class X11Display {
 public:
  /// The X server Qt is connected to, or nullptr when Qt runs on another platform.
  static std::unique_ptr<X11Display> fromQt();

  std::optional<CursorPos> pointer() const;
  /// Puts the pointer at (x, y) of the root window; X coordinates are 16-bit, so the values
  /// are saturated to that range.
  void warpPointer(int x, int y) const;
  /// The root window's pixels in `rect`; parts outside the screen are black. A null image
  /// when the server's pixel format is not 32-bit true colour.
  QImage grab(PixelRect rect) const;
  /// The root window's size in pixels.
  QSize screenSize() const;

 private:
  X11Display(xcb_connection_t* connection, unsigned root, int width, int height, int depth)
      : connection_(connection), root_(root), width_(width), height_(height), depth_(depth) {}
  xcb_connection_t* connection_;
  unsigned root_;
  int width_;
  int height_;
  int depth_;
};

}  // namespace caromin
