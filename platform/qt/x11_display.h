#pragma once
/// Direct access to the X server for what Qt only offers in logical units: the pointer in
/// physical pixels (Qt rounds it to whole logical units on a scaled display) and the screen's
/// pixels. Available only when Qt runs on X11 (the xcb platform).
///
/// It talks to the server over a connection of its own: a reply then comes straight to the
/// thread waiting for it, where on Qt's connection it would pass through Qt's event reader
/// thread first, and the pointer is read ten to twenty times a second.
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/desktop.h"

struct xcb_connection_t;

namespace caromin {

class X11Display {
 public:
  /// The X server Qt is connected to, or nullptr when Qt runs on another platform.
  static std::unique_ptr<X11Display> fromQt();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  std::optional<CursorPos> pointer() const;
  /// Puts the pointer at (x, y) of the root window; X coordinates are 16-bit, so the values
  /// are saturated to that range. Sent to the server at once.
  void warpPointer(int x, int y) const;
  /// The root window's pixels in `rect`; parts outside the screen are black. A null image
  /// when the server's pixel format is not 32-bit true colour.
  QImage grab(PixelRect rect);
  /// The root window's size in pixels.
  QSize screenSize() const;
  /// Whether grabs go through memory shared with the server (after the first grab).
  bool sharesMemory() const { return shared_.address != nullptr; }

 private:
  /// A shared-memory segment the server writes screen pixels into (MIT-SHM), kept from one
  /// grab to the next: the pixels then cross no socket.
  struct SharedSegment {
    std::uint32_t id = 0;
    void* address = nullptr;
    std::size_t size = 0;
  };

  X11Display(xcb_connection_t* connection, bool own, unsigned root, int width, int height,
             int depth)
      : connection_(connection),
        ownConnection_(own),
        root_(root),
        width_(width),
        height_(height),
        depth_(depth) {}
  /// A segment of at least `bytes`; false when the server cannot share memory with us.
  bool shareAtLeast(std::size_t bytes);
  void releaseShared();
  void dropEvents() const;
  /// The pixels of `rect` (on the screen) through the shared segment, drawn into `image` at
  /// `at`; false when that did not work.
  bool grabShared(const QRect& rect, QImage& image, QPoint at);
  /// The same through a plain GetImage reply.
  bool grabPlain(const QRect& rect, QImage& image, QPoint at) const;

  xcb_connection_t* connection_;
  bool ownConnection_;
  unsigned root_;
  int width_;
  int height_;
  int depth_;
  SharedSegment shared_;
  bool shareUnavailable_ = false;
};

}  // namespace caromin
