/*
 * Looks at the environment before Qt starts: on a Wayland session it asks for Qt's xcb platform
 * unless one is already set, and it tests whether an X connection opens. preferX11OnWayland should
 * run first, since displayReachable skips the X test when QT_QPA_PLATFORM names another platform.
 */
#include "app/desktop_session.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace caromin {

namespace {
// An empty variable counts as unset.
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}
}  // namespace

bool preferX11OnWayland() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const bool wayland =
      isSet("WAYLAND_DISPLAY") || (session != nullptr && std::string_view(session) == "wayland");
  if (wayland && !isSet("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
  return wayland;
}

bool displayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::string_view(platform) != "xcb") return true;
  // A null display name makes xcb read DISPLAY.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

}  // namespace caromin
