/*
 * Keeps chosen top-level windows above other programs' windows by reacting to visibility events on
 * Qt's X connection. keep() adds VisibilityChange to a window's event mask. When a kept window
 * reports being obscured, nativeEventFilter asks coveringWindow for the highest mapped,
 * overlapping window of another client that does not declare _NET_WM_STATE_ABOVE, and raise()
 * restacks the kept window above the windows it shares the root with. raise() stops once raises
 * come too fast, and adds that coverer to yieldedTo_ instead. On a destroy notify, the window's
 * entries in windows_ and raises_ are dropped.
 */
#include "platform/qt/x11_topmost.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace caromin {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  auto reply = own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  // With no reply the atom is XCB_ATOM_NONE, and declaresAbove then reports false for every
  // window.
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

std::unique_ptr<X11Topmost> X11Topmost::fromQt() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return nullptr;
  std::unique_ptr<X11Topmost> keeper(new X11Topmost(c, screen->root, internAtom(c, "_NET_WM_STATE"),
                                                    internAtom(c, "_NET_WM_STATE_ABOVE")));
  QCoreApplication::instance()->installNativeEventFilter(keeper.get());
  return keeper;
}

X11Topmost::X11Topmost(xcb_connection_t* connection, unsigned root, unsigned aboveState,
                       unsigned aboveAtom)
    : connection_(connection),
      root_(root),
      clientBase_(xcb_get_setup(connection)->resource_id_base),
      clientMask_(xcb_get_setup(connection)->resource_id_mask),
      netWmState_(aboveState),
      netWmStateAbove_(aboveAtom) {}

X11Topmost::~X11Topmost() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Topmost::keep(WId window) {
  const auto id = static_cast<xcb_window_t>(window);
  // A window already kept returns here, so its event mask is changed only once.
  if (!windows_.insert(id).second) return;
  // Add visibility changes to the events Qt already asked for on this window.
  auto attributes = own(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, id), nullptr));
  if (!attributes) return;
  // your_event_mask is this client's own selection on the window, and setting the mask replaces
  // it, so OR-ing in VisibilityChange keeps what Qt selected.
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
  xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

bool X11Topmost::ours(unsigned window) const {
  // Every window this program creates has an id from its connection's range (Qt creates all
  // its windows on the one connection this listens on).
  return (window & ~clientMask_) == clientBase_;
}

bool X11Topmost::declaresAbove(unsigned window) const {
  if (netWmState_ == XCB_ATOM_NONE || netWmStateAbove_ == XCB_ATOM_NONE) return false;
  // The property is read as up to 32 four-byte units, so a state list longer than 32 atoms is cut
  // off.
  auto state = own(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 32),
      nullptr));
  if (!state || state->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
  // The value length is in bytes: with format 32, four bytes per atom.
  const int count = xcb_get_property_value_length(state.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == netWmStateAbove_) return true;
  return false;
}

unsigned X11Topmost::coveringWindow(unsigned window) {
  auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // Windows left on top that are gone are forgotten (the server may hand out their ids again).
  std::erase_if(yieldedTo_, [&](unsigned yielded) {
    return std::find(children, children + count, yielded) == children + count;
  });
  auto geometryOf = [this](xcb_window_t w) -> QRect {
    auto g = own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr));
    // The border is added on both sides, so a window whose border alone touches this one counts as
    // overlapping.
    return g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width)
             : QRect();
  };
  // The root's children are listed bottom to top: look at those above `window`.
  int i = 0;
  while (i < count && children[i] != window) ++i;
  if (i == count) return 0;  // reparented by a window manager, which keeps it on top
  const QRect mine = geometryOf(window);
  // Scanning from the top down returns the highest qualifying window; the program's own windows
  // and yielded ones are passed over and stay above.
  for (int j = count - 1; j > i; --j) {
    const xcb_window_t other = children[j];
    if (ours(other) || yieldedTo_.count(other) != 0) continue;
    auto attributes = own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, other), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (!geometryOf(other).intersects(mine) || declaresAbove(other)) continue;
    return other;
  }
  return 0;
}

void X11Topmost::raise(unsigned window, unsigned coverer) {
  const auto now = std::chrono::steady_clock::now();
  Raises& r = raises_[window];
  // The first raise starts at 0, because the default last time is long past. Raises each less than
  // a second apart count 1, 2, 3, 4: the sixth reaches 5, is not made, and the coverer is left on
  // top.
  r.contested = now - r.last < kContestTime ? r.contested + 1 : 0;
  r.last = now;
  if (r.contested >= kContestsBeforeYielding) {
    r.contested = 0;
    yieldedTo_.insert(coverer);
    return;
  }
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(connection_);
}

bool X11Topmost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_VISIBILITY_NOTIFY: {
      const auto* v = static_cast<const xcb_visibility_notify_event_t*>(message);
      // Only a kept window that is partly or fully obscured needs the search for its coverer.
      if (v->state == XCB_VISIBILITY_UNOBSCURED || windows_.count(v->window) == 0) break;
      if (const unsigned coverer = coveringWindow(v->window)) raise(v->window, coverer);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t gone = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
      windows_.erase(gone);
      raises_.erase(gone);
      break;
    }
    default:
      break;
  }
  // Always false: Qt still handles every event itself.
  return false;
}

}  // namespace caromin
