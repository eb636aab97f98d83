#include "platform/qt/x11_display.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/int16.h"

namespace caromin {

namespace {

/// The largest shared segment kept between reads: room for the magnifier's (far smaller) square.
constexpr std::size_t kKeptShareBytes = 256 * 1024;

/// How long after a grab its square is still asked for with the next pointer read: a little
/// more than the magnifier's period, so that a closed magnifier stops it at once.
constexpr std::int64_t kPrefetchWithinMs = 250;

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Whether two images hold the same pixels.
bool samePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format() || a.isNull() || b.isNull()) return false;
  const auto rowBytes = static_cast<std::size_t>(a.width()) * 4;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
  return true;
}

/// A connection of our own to the server `qt` is connected to; nullptr when that cannot be
/// made or leads elsewhere (Qt was given another display than the environment names).
xcb_connection_t* connectLike(xcb_connection_t* qt) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) == 0) {
    const xcb_screen_t* ours = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_screen_t* theirs = xcb_setup_roots_iterator(xcb_get_setup(qt)).data;
    if (ours != nullptr && theirs != nullptr && ours->root == theirs->root &&
        ours->width_in_pixels == theirs->width_in_pixels &&
        ours->height_in_pixels == theirs->height_in_pixels &&
        xcb_get_setup(c)->release_number == xcb_get_setup(qt)->release_number)
      return c;
  }
  xcb_disconnect(c);
  return nullptr;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::fromQt() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* own = connectLike(x11->connection());
  xcb_connection_t* c = own != nullptr ? own : x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) {
    if (own != nullptr) xcb_disconnect(own);
    return nullptr;
  }
  std::unique_ptr<X11Display> display(new X11Display(c, own != nullptr, screen->root,
                                                     screen->width_in_pixels,
                                                     screen->height_in_pixels, screen->root_depth));
  display->watchChanges();
  return display;
}

X11Display::~X11Display() {
  releaseShared();
  if (ownConnection_) xcb_disconnect(connection_);
}

void X11Display::watchChanges() {
  // Reports come as events, and only a connection of our own has them read here: on Qt's,
  // Qt's event reader takes them.
  if (!ownConnection_) return;
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection_, &xcb_damage_id);
  if (extension == nullptr || !extension->present) return;
  // The version must be agreed on before the extension takes any other request.
  xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
      connection_, xcb_damage_query_version(connection_, 1, 1), nullptr);
  if (version == nullptr) return;
  std::free(version);
  const std::uint32_t damage = xcb_generate_id(connection_);
  // One report when the screen goes from unchanged to changed, none until the next read
  // marks it unchanged again: a busy screen costs one event a read, not one a drawing.
  // The root window's damage includes what is drawn in every window on it.
  xcb_generic_error_t* error = xcb_request_check(
      connection_,
      xcb_damage_create_checked(connection_, damage, root_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY));
  if (error != nullptr) {
    std::free(error);
    return;
  }
  damage_ = damage;
  damageNotify_ = static_cast<std::uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
}

void X11Display::takeEvents() {
  if (!ownConnection_) return;
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
    if (damage_ != 0 && (event->response_type & 0x7F) == damageNotify_) screenChanged_ = true;
    std::free(event);
  }
}

void X11Display::startRead() {
  if (damage_ == 0) return;
  // Sent before the read on the same connection: whatever changes after the server has read
  // the pixels is reported, and nothing that changed before is cleared unread.
  xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
  screenChanged_ = false;
}

std::optional<CursorPos> X11Display::pointer() {
  takeEvents();
  xcb_generic_error_t* error = nullptr;
  const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection_, root_);
  prefetchRepeatedGrab();
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection_, cookie, &error);
  std::free(error);
  // Every change the server reported before it answered has come with the answer: a grab
  // right after this read knows whether the screen is as it was.
  takeEvents();
  changesKnown_ = damage_ != 0;
  if (reply == nullptr) return std::nullopt;
  const CursorPos pos{reply->root_x, reply->root_y};
  std::free(reply);
  return pos;
}

void X11Display::warpPointer(int x, int y) const {
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, sat16(x), sat16(y));
  xcb_flush(connection_);
}

QSize X11Display::screenSize() const {
  return {width_, height_};
}

bool X11Display::shareAtLeast(std::size_t bytes) {
  if (shareUnavailable_) return false;
  if (shared_.size >= bytes) return true;
  releaseShared();
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  // A server on another machine (or in another IPC namespace) cannot attach our memory.
  const int id = extension != nullptr && extension->present
                     ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600)
                     : -1;
  void* address = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    shareUnavailable_ = true;
    return false;
  }
  const std::uint32_t segment = xcb_generate_id(connection_);
  xcb_generic_error_t* error = xcb_request_check(
      connection_, xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), 0));
  // Attached on both sides (or failed): the segment goes away with the last detach, even if
  // the program is killed.
  shmctl(id, IPC_RMID, nullptr);
  if (error != nullptr) {
    std::free(error);
    shmdt(address);
    shareUnavailable_ = true;
    return false;
  }
  shared_ = {segment, address, bytes};
  return true;
}

void X11Display::prefetchRepeatedGrab() {
  forgetPrefetch();
  if (!lastGrabRepeated_ || steadyMs() - lastGrabMs_ > kPrefetchWithinMs) return;
  // Not while the screen is known to be unchanged: the grab will keep what it has.
  if (damage_ != 0 && !screenChanged_) return;
  const std::size_t bytes = static_cast<std::size_t>(lastGrab_.width()) * 4 *
                            static_cast<std::size_t>(lastGrab_.height());
  if (shared_.address == nullptr || shared_.size < bytes) return;
  prefetch_.sequence = askShared(lastGrab_);
  prefetch_.rect = lastGrab_;
  prefetch_.pending = true;
}

void X11Display::forgetPrefetch() {
  if (!prefetch_.pending) return;
  xcb_discard_reply(connection_, prefetch_.sequence);
  prefetch_.pending = false;
  // Its read marked the screen unchanged, and its pixels are gone.
  screenChanged_ = true;
}

bool X11Display::takePrefetch(const QRect& rect, const PixelsUse& use) {
  if (!prefetch_.pending) return false;
  if (prefetch_.rect != rect) {
    forgetPrefetch();
    return false;
  }
  prefetch_.pending = false;
  return useShared(prefetch_.sequence, rect, use);
}

void X11Display::place(const QImage& part, QImage& image, QPoint at) {
  if (!image.isNull()) {
    QPainter painter(&image);
    painter.drawImage(at, part);
    return;
  }
  // The usual grab, wholly on the screen: the whole of it. The magnifier's square at rest is
  // the same ten times a second: the last one is given again rather than copied anew.
  if (samePixels(part, lastSmallGrab_)) {
    image = lastSmallGrab_;
    return;
  }
  image = part.copy();
}

void X11Display::releaseShared() {
  forgetPrefetch();
  if (shared_.address == nullptr) return;
  xcb_shm_detach(connection_, shared_.id);
  xcb_flush(connection_);
  shmdt(shared_.address);
  shared_ = {};
}

unsigned X11Display::askShared(const QRect& rect) {
  startRead();
  return xcb_shm_get_image(connection_, root_, static_cast<std::int16_t>(rect.x()),
                           static_cast<std::int16_t>(rect.y()),
                           static_cast<std::uint16_t>(rect.width()),
                           static_cast<std::uint16_t>(rect.height()), ~0u,
                           XCB_IMAGE_FORMAT_Z_PIXMAP, shared_.id, 0)
      .sequence;
}

bool X11Display::useShared(unsigned sequence, const QRect& rect, const PixelsUse& use) {
  xcb_generic_error_t* error = nullptr;
  xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(connection_, {sequence}, &error);
  std::free(error);
  if (reply == nullptr) return false;
  const std::size_t stride = static_cast<std::size_t>(rect.width()) * 4;
  const bool whole = reply->size >= stride * static_cast<std::size_t>(rect.height());
  std::free(reply);
  if (!whole) return false;
  use(QImage(static_cast<const uchar*>(shared_.address), rect.width(), rect.height(),
             static_cast<qsizetype>(stride), QImage::Format_RGB32));
  return true;
}

bool X11Display::grabShared(const QRect& rect, const PixelsUse& use) {
  const std::size_t stride = static_cast<std::size_t>(rect.width()) * 4;
  if (!shareAtLeast(stride * static_cast<std::size_t>(rect.height()))) return false;
  return useShared(askShared(rect), rect, use);
}

bool X11Display::grabPlain(const QRect& rect, const PixelsUse& use) {
  startRead();
  xcb_generic_error_t* error = nullptr;
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                    static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                    static_cast<std::uint16_t>(rect.width()),
                    static_cast<std::uint16_t>(rect.height()), ~0u),
      &error);
  std::free(error);
  if (reply == nullptr) return false;
  const int stride = rect.width() * 4;
  const bool whole = xcb_get_image_data_length(reply) >= stride * rect.height();
  if (whole)
    use(QImage(xcb_get_image_data(reply), rect.width(), rect.height(), stride,
               QImage::Format_RGB32));
  std::free(reply);
  return whole;
}

QImage X11Display::grab(PixelRect rect) {
  if (rect.width <= 0 || rect.height <= 0) return {};
  takeEvents();
  // Both reads give the server's pixels as they are: 32 bits a pixel only at these depths.
  if (depth_ != 24 && depth_ != 32) return {};
  // GetImage fails for any part outside the root window: fetch only what lies on the screen.
  const QRect wanted(rect.x, rect.y, rect.width, rect.height);
  const QRect onScreen = wanted.intersected(QRect(0, 0, width_, height_));
  // The usual read, wholly on the screen, takes the server's pixels as they come; only a read
  // reaching past the screen needs a black image to draw them into.
  QImage image;
  if (onScreen != wanted) {
    image = QImage(rect.width, rect.height, QImage::Format_RGB32);
    image.fill(Qt::black);
  }
  if (onScreen.isEmpty()) return image;
  // The magnifier at rest over a still screen: nothing to read. (Only right after a pointer
  // read: a report sent just before this grab may still be on its way otherwise. And not when
  // the square was asked for with that read: the screen had changed.)
  const bool changesKnown = std::exchange(changesKnown_, false);
  if (changesKnown && !screenChanged_ && !prefetch_.pending && onScreen == wanted &&
      onScreen == lastGrab_ && !lastSmallGrab_.isNull()) {
    lastGrabSource_ = GrabSource::UnchangedKept;
    lastGrabRepeated_ = true;
    lastGrabMs_ = steadyMs();
    return lastSmallGrab_;
  }
  const QPoint at = onScreen.topLeft() - wanted.topLeft();
  const PixelsUse into = [&](const QImage& part) { place(part, image, at); };
  const bool prefetched = takePrefetch(onScreen, into);
  lastGrabSource_ = prefetched ? GrabSource::WithPointer : GrabSource::Asked;
  const bool grabbed = prefetched || grabShared(onScreen, into) || grabPlain(onScreen, into);
  const bool small =
      static_cast<std::size_t>(rect.width) * 4 * static_cast<std::size_t>(rect.height) <=
      kKeptShareBytes;
  lastSmallGrab_ = grabbed && small ? image : QImage();
  lastGrabRepeated_ = onScreen == lastGrab_;
  lastGrab_ = onScreen;
  lastGrabMs_ = steadyMs();
  // The magnifier's small reads, ten a second, reuse one segment; a read the size of the table
  // (precise aiming, once a shot) gives its memory back at once.
  if (shared_.size > kKeptShareBytes) releaseShared();
  if (grabbed) return image;
  return {};
}

bool X11Display::readPixels(PixelRect rect, const PixelsUse& use) {
  const QRect wanted(rect.x, rect.y, rect.width, rect.height);
  if (rect.width <= 0 || rect.height <= 0 ||
      wanted != wanted.intersected(QRect(0, 0, width_, height_)))
    return false;
  takeEvents();
  if (depth_ != 24 && depth_ != 32) return false;
  forgetPrefetch();
  const bool read = grabShared(wanted, use) || grabPlain(wanted, use);
  lastSmallGrab_ = QImage();
  lastGrabRepeated_ = false;
  lastGrab_ = wanted;
  if (shared_.size > kKeptShareBytes) releaseShared();
  return read;
}

}  // namespace caromin
