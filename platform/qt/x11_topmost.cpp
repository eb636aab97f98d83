#include "platform/qt/x11_topmost.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <cstdlib>
#include <memory>

namespace caromin {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

std::unique_ptr<X11Topmost> X11Topmost::fromQt() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return nullptr;
  std::unique_ptr<X11Topmost> keeper(new X11Topmost(c, screen->root));
  QCoreApplication::instance()->installNativeEventFilter(keeper.get());
  return keeper;
}

X11Topmost::~X11Topmost() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Topmost::keep(WId window) {
  const auto id = static_cast<xcb_window_t>(window);
  if (!windows_.insert(id).second) return;
  // Add visibility changes to the events Qt already asked for on this window.
  auto attributes = own(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, id), nullptr));
  if (!attributes) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
  xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

bool X11Topmost::coveredByOthers(unsigned window) const {
  auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  auto geometryOf = [this](xcb_window_t w) -> QRect {
    auto g = own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr));
    return g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width)
             : QRect();
  };
  // The root's children are listed bottom to top: look at those above `window`.
  int i = 0;
  while (i < count && children[i] != window) ++i;
  if (i == count) return false;  // reparented by a window manager, which keeps it on top
  const QRect mine = geometryOf(window);
  for (++i; i < count; ++i) {
    const xcb_window_t other = children[i];
    if (windows_.count(other) != 0) continue;
    auto attributes = own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, other), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (geometryOf(other).intersects(mine)) return true;
  }
  return false;
}

bool X11Topmost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_VISIBILITY_NOTIFY: {
      const auto* v = static_cast<const xcb_visibility_notify_event_t*>(message);
      if (v->state == XCB_VISIBILITY_UNOBSCURED || windows_.count(v->window) == 0) break;
      // Two topmost windows of ours may overlap; only a window of another kind makes us
      // raise, or the two would raise each other for ever.
      if (coveredByOthers(v->window)) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, v->window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(connection_);
      }
      break;
    }
    case XCB_DESTROY_NOTIFY:
      windows_.erase(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace caromin
