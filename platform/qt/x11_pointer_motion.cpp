#include "platform/qt/x11_pointer_motion.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

namespace caromin {

namespace {

/// One device selector followed by its one-word event mask, as XISelectEvents takes them.
struct RootMask {
  xcb_input_event_mask_t header;
  std::uint32_t mask;
};

}  // namespace

bool X11PointerMotion::select(xcb_connection_t* connection, std::uint32_t root, bool motion,
                              bool checked) {
  // Master devices only: one report per move of the on-screen pointer, whichever device moved
  // it. A selection of its own, so Qt's selections on the root window stay as they are.
  RootMask m{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
             motion ? static_cast<std::uint32_t>(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION |
                                                 XCB_INPUT_XI_EVENT_MASK_MOTION)
                    : 0u};
  if (!checked) {
    xcb_input_xi_select_events(connection, root, 1, &m.header);
    xcb_flush(connection);
    return true;
  }
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_input_xi_select_events_checked(connection, root, 1, &m.header));
  const bool taken = error == nullptr;
  std::free(error);
  return taken;
}

std::unique_ptr<X11PointerMotion> X11PointerMotion::fromQt(std::function<void()> moved) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
  if (extension == nullptr || !extension->present) return nullptr;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return nullptr;
  if (!select(c, screen->root, true, true)) {
    // Qt announces the XInput 2 version it speaks when it uses XInput 2 itself; without that
    // the server takes no XInput 2 request, so announce it here.
    std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!select(c, screen->root, true, true)) return nullptr;
  }
  return std::unique_ptr<X11PointerMotion>(
      new X11PointerMotion(c, screen->root, extension->major_opcode, std::move(moved)));
}

X11PointerMotion::X11PointerMotion(xcb_connection_t* connection, std::uint32_t root,
                                   std::uint8_t opcode, std::function<void()> moved)
    : connection_(connection), root_(root), opcode_(opcode), moved_(std::move(moved)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PointerMotion::~X11PointerMotion() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  // Qt's connection outlives this: nobody would take the reports any more.
  if (listening_) select(connection_, root_, false, false);
}

std::optional<CursorPos> X11PointerMotion::listen() {
  if (!listening_) {
    listening_ = true;
    select(connection_, root_, true, false);
  }
  // On the same connection as the request, so the server has taken it by the time it answers.
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
  if (reply == nullptr) return std::nullopt;
  const CursorPos pos{reply->root_x, reply->root_y};
  std::free(reply);
  return pos;
}

bool X11PointerMotion::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
  const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
  if (generic->extension != opcode_ ||
      (generic->event_type != XCB_INPUT_RAW_MOTION && generic->event_type != XCB_INPUT_MOTION))
    return false;
  // Reports already on their way when the server was told to stop come in too: only the
  // first one after a request counts.
  if (listening_) {
    listening_ = false;
    select(connection_, root_, false, false);
    moved_();
  }
  // Left to Qt as well, which drops what it did not ask for.
  return false;
}

}  // namespace caromin
