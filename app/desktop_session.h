#pragma once
/// The desktop session Caromin starts in, looked at before Qt starts: Qt aborts the program
/// when it finds no display, and on Wayland it would not let the pointer be moved.
namespace caromin {

/// On a Wayland session, asks Qt for its X11 platform (XWayland): moving the pointer needs
/// X11. A platform the user chose is kept. Returns whether the session is Wayland's.
bool preferX11OnWayland();

/// Whether Qt will find a display: an X server that accepts a connection, or a platform
/// other than X11 that the user chose (such as offscreen).
bool displayReachable();

}  // namespace caromin
