#include "platform/qt/x11_instance_selection.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace caromin {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

QByteArray X11InstanceSelection::nameForThisUser() {
  return "_CAROMIN_RUNNING_UID_" + QByteArray::number(static_cast<qulonglong>(getuid()));
}

std::unique_ptr<X11InstanceSelection> X11InstanceSelection::fromQt() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return nullptr;
  const QByteArray name = nameForThisUser();
  auto atom = own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
      nullptr));
  if (!atom) return nullptr;
  std::unique_ptr<X11InstanceSelection> selection(
      new X11InstanceSelection(c, screen->root, atom->atom));
  QCoreApplication::instance()->installNativeEventFilter(selection.get());
  return selection;
}

X11InstanceSelection::X11InstanceSelection(xcb_connection_t* connection, unsigned root,
                                           unsigned atom)
    : connection_(connection), owner_(xcb_generate_id(connection)), atom_(atom) {
  // Never shown: it only gives the selection an owner.
  xcb_create_window(connection_, 0, owner_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
}

X11InstanceSelection::~X11InstanceSelection() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
  // Destroying the owner gives the selection up at once, before the connection closes.
  xcb_destroy_window(connection_, owner_);
  xcb_flush(connection_);
}

X11InstanceSelection::Claim X11InstanceSelection::claim() {
  // Looking and taking under a server grab: of two copies starting together, the second
  // looks only once the first has taken it.
  xcb_grab_server(connection_);
  auto before = own(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, atom_), nullptr));
  const bool free = before && before->owner == XCB_NONE;
  if (free) xcb_set_selection_owner(connection_, owner_, atom_, XCB_CURRENT_TIME);
  auto after = own(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, atom_), nullptr));
  xcb_ungrab_server(connection_);
  xcb_flush(connection_);
  if (!before || !after) return Claim::Unknown;
  if (after->owner == owner_) return Claim::Ours;
  return after->owner == XCB_NONE ? Claim::Unknown : Claim::Taken;
}

bool X11InstanceSelection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
      const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
      if (request->selection != atom_) return false;
      // The selection holds no data: any request for it is refused, so that the asker does
      // not wait (the toolkit's clipboard would refuse it too, with a warning).
      xcb_selection_notify_event_t refusal;
      std::memset(&refusal, 0, sizeof refusal);
      refusal.response_type = XCB_SELECTION_NOTIFY;
      refusal.time = request->time;
      refusal.requestor = request->requestor;
      refusal.selection = request->selection;
      refusal.target = request->target;
      refusal.property = XCB_NONE;
      xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&refusal));
      xcb_flush(connection_);
      return true;
    }
    case XCB_SELECTION_CLEAR:
      // Taken by force (a client that did not look first): this copy runs on regardless.
      return static_cast<const xcb_selection_clear_event_t*>(message)->selection == atom_;
    default:
      return false;
  }
}

}  // namespace caromin
