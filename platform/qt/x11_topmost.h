#pragma once
/// Keeps the program's topmost windows above other windows on an X server without a window
/// manager. A window manager honours Qt's stays-on-top hint; with none, the hint means nothing
/// and any window mapped later covers the panel. So each topmost window asks to hear when it
/// gets covered, and is raised again then: driven by that event, never by polling.
///
/// It is raised above other programs' ordinary windows only. The program's own windows
/// (tooltips, message boxes, menus, drop-down lists) stay above it, as they open for the user
/// to read. Another program's window that says it stays on top (_NET_WM_STATE_ABOVE) shares the
/// top with it, the later one above, as under a window manager. And a window that covers it
/// again at once, time after time, belongs to a program that keeps itself on top without
/// saying so: it is left on top, rather than the two raising each other for ever.
#include <QtGui/qwindowdefs.h>

#include <QAbstractNativeEventFilter>
#include <chrono>
#include <map>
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

  /// A raise that follows the window's previous raise within this time was contested.
  static constexpr std::chrono::milliseconds kContestTime{1000};
  /// After this many contested raises in a row, the window leaves the top to the other.
  static constexpr int kContestsBeforeYielding = 5;

 private:
  X11Topmost(xcb_connection_t* connection, unsigned root, unsigned aboveState, unsigned aboveAtom);
  /// The highest window above `window` and overlapping it that it must be raised over, or 0.
  unsigned coveringWindow(unsigned window);
  bool ours(unsigned window) const;
  /// Whether the window says it stays on top of others.
  bool declaresAbove(unsigned window) const;
  void raise(unsigned window, unsigned coverer);

  struct Raises {
    std::chrono::steady_clock::time_point last;
    int contested = 0;
  };

  xcb_connection_t* connection_;
  unsigned root_;
  unsigned clientBase_;  ///< the ids of windows this program created: base | (id & mask)
  unsigned clientMask_;
  unsigned netWmState_;
  unsigned netWmStateAbove_;
  std::set<unsigned> windows_;
  std::map<unsigned, Raises> raises_;
  std::set<unsigned> yieldedTo_;  ///< other programs' windows left on top, while they exist
};

}  // namespace caromin
