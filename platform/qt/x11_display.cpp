#include "platform/qt/x11_display.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdlib>

#include "platform/int16.h"

namespace caromin {

std::unique_ptr<X11Display> X11Display::fromQt() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return nullptr;
  return std::unique_ptr<X11Display>(new X11Display(c, screen->root, screen->width_in_pixels,
                                                    screen->height_in_pixels, screen->root_depth));
}

std::optional<CursorPos> X11Display::pointer() const {
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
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

QImage X11Display::grab(PixelRect rect) const {
  if (rect.width <= 0 || rect.height <= 0) return {};
  QImage image(rect.width, rect.height, QImage::Format_RGB32);
  image.fill(Qt::black);
  // GetImage fails for any part outside the root window: fetch only what lies on the screen.
  const QRect wanted(rect.x, rect.y, rect.width, rect.height);
  const QRect onScreen = wanted.intersected(QRect(0, 0, width_, height_));
  if (onScreen.isEmpty()) return image;
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      connection_,
      xcb_get_image(
          connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(onScreen.x()),
          static_cast<std::int16_t>(onScreen.y()), static_cast<std::uint16_t>(onScreen.width()),
          static_cast<std::uint16_t>(onScreen.height()), ~0u),
      nullptr);
  if (reply == nullptr) return image;
  const int bytes = xcb_get_image_data_length(reply);
  const int stride = onScreen.width() * 4;
  if ((depth_ == 24 || depth_ == 32) && bytes >= stride * onScreen.height()) {
    const QImage part(xcb_get_image_data(reply), onScreen.width(), onScreen.height(), stride,
                      QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(onScreen.topLeft() - wanted.topLeft(), part);
  } else {
    image = QImage();
  }
  std::free(reply);
  return image;
}

}  // namespace caromin
