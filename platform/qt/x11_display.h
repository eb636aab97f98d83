#pragma once
/// Direct access to the X server for what Qt only offers in logical units: the pointer in
/// physical pixels (Qt rounds it to whole logical units on a scaled display) and the screen's
/// pixels. Available only when Qt runs on X11 (the xcb platform).
///
/// It talks to the server over a connection of its own: a reply then comes straight to the
/// thread waiting for it, where on Qt's connection it would pass through Qt's event reader
/// thread first, and the pointer is read ten to twenty times a second.
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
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

  std::optional<CursorPos> pointer();
  /// Puts the pointer at (x, y) of the root window; X coordinates are 16-bit, so the values
  /// are saturated to that range. Sent to the server at once.
  void warpPointer(int x, int y) const;
  /// The root window's pixels in `rect`; parts outside the screen are black. A null image
  /// when the server's pixel format is not 32-bit true colour.
  QImage grab(PixelRect rect);
  /// What is done with pixels read: they are valid only during the call.
  using PixelsUse = std::function<void(const QImage&)>;
  /// Reads `rect`, wholly on the screen, and hands the server's pixels to `use` where they
  /// arrived, without a copy (a read the size of the table is copied once, by `use`). False
  /// when not read or not wholly on the screen.
  bool readPixels(PixelRect rect, const PixelsUse& use);
  /// The root window's size in pixels.
  QSize screenSize() const;
  /// Whether grabs go through memory shared with the server (after the first grab).
  bool sharesMemory() const { return shared_.address != nullptr; }
  /// Where the last grab's pixels came from.
  enum class GrabSource {
    Asked,          ///< a read of its own
    WithPointer,    ///< asked for together with the pointer read before it
    UnchangedKept,  ///< the same square as before, on a screen the server said was unchanged
                    ///< when the pointer was read just before
  };
  GrabSource lastGrabSource() const { return lastGrabSource_; }
  /// Whether the server tells us when the screen changes (the DAMAGE extension, on a
  /// connection of our own).
  bool watchesChanges() const { return damage_ != 0; }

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
  /// Asks the server to report changes to the screen's pixels, when it can.
  void watchChanges();
  /// Reads the events that have come: notes a change to the screen, drops the rest (the
  /// server sends some events to every client, a keyboard mapping change, and they would pile
  /// up unread).
  void takeEvents();
  /// Called before every read of the screen's pixels: changes after it are reported anew.
  void startRead();
  /// A read of the screen asked for together with a pointer read, before it is wanted: the
  /// magnifier reads the pointer, then the same square around it, ten times a second. Sent with
  /// the pointer's request, both answers come back in one exchange instead of two.
  struct Prefetch {
    unsigned sequence = 0;
    QRect rect;
    bool pending = false;
  };

  /// Asks for the last grab's square again when grabs of one square follow each other (the
  /// magnifier at rest) and the last was a moment ago.
  void prefetchRepeatedGrab();
  /// Takes the prefetched pixels when they are those of `rect`; forgets them otherwise.
  bool takePrefetch(const QRect& rect, const PixelsUse& use);
  void forgetPrefetch();

  /// Copies `part` into `image` at `at`; into a null `image` the whole of it.
  void place(const QImage& part, QImage& image, QPoint at);
  /// A segment of at least `bytes`; false when the server cannot share memory with us.
  bool shareAtLeast(std::size_t bytes);
  void releaseShared();
  /// Asks the server to put the pixels of `rect` (on the screen) into the shared segment;
  /// the request's sequence number.
  unsigned askShared(const QRect& rect);
  /// Waits for the answer to `sequence`, a request for `rect`, and hands the pixels to `use`;
  /// false when they did not come whole.
  bool useShared(unsigned sequence, const QRect& rect, const PixelsUse& use);
  /// The pixels of `rect` (on the screen) through the shared segment, handed to `use`; false
  /// when that did not work.
  bool grabShared(const QRect& rect, const PixelsUse& use);
  /// The same through a plain GetImage reply.
  bool grabPlain(const QRect& rect, const PixelsUse& use);

  xcb_connection_t* connection_;
  bool ownConnection_;
  unsigned root_;
  int width_;
  int height_;
  int depth_;
  SharedSegment shared_;
  bool shareUnavailable_ = false;
  Prefetch prefetch_;
  QRect lastGrab_;                 ///< the last grab's square on the screen
  bool lastGrabRepeated_ = false;  ///< the last two grabs were of the same square
  GrabSource lastGrabSource_ = GrabSource::Asked;
  std::uint32_t damage_ = 0;       ///< the DAMAGE object watching the screen, or 0
  std::uint8_t damageNotify_ = 0;  ///< the response type of its reports
  bool screenChanged_ = true;      ///< a change reported since the last read began
  /// The pointer was read since the last grab: every change before that read is known.
  bool changesKnown_ = false;
  QImage lastSmallGrab_;  ///< the last grab's pixels, when it was the size of the magnifier's
  std::int64_t lastGrabMs_ = 0;  ///< when the last grab was made, on a steady clock
};

}  // namespace caromin
