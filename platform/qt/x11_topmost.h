#pragma once
/// Keeps the program's topmost windows above other windows on an X server without a window
/// manager. A window manager honours Qt's stays-on-top hint; with none, the hint means nothing
/// and any window mapped later covers the panel. So each topmost window asks to hear when it
/// gets covered, and is raised again then: driven by that event, never by polling.
#include <QtGui/qwindowdefs.h>
#include <QAbstractNativeEventFilter>
#include <memory>
#include <set>

struct xcb_connection_t;

namespace caromin {

class X11Topmost final : public QAbstractNativeEventFilter {
 public:
  /// Listens on Qt's own connection to the X server; nullptr when Qt is not on X11.
  static std::unique_ptr<X11Topmost> fromQt();
  ~X11Topmost() override;

  /// Keeps the top-level X window `window` above the windows of other programs.
  void keep(WId window);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11Topmost(xcb_connection_t* connection, unsigned root) : connection_(connection), root_(root) {}
  /// Whether a window that is neither ours and topmost lies above `window` and overlaps it.
  bool coveredByOthers(unsigned window) const;

  xcb_connection_t* connection_;
  unsigned root_;
  std::set<unsigned> windows_;
};

}  // namespace caromin
