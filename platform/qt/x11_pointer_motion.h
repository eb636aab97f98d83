#pragma once
/// Hears the pointer move anywhere on the screen. The X server reports every move of a
/// pointing device (and every move made through XTEST) as XInput 2 raw motion on the root
/// window, whatever window is under the pointer. A warp makes no raw motion, only ordinary
/// motion events for the window under the pointer: those are heard over the bare screen and
/// over the program's own windows (Qt selects them there), not over another program's window
/// that takes motion events itself. The program reports its own warps itself.
#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop.h"

struct xcb_connection_t;

namespace caromin {

class X11PointerMotion final : public QAbstractNativeEventFilter {
 public:
  /// Listens on Qt's X connection and calls `moved` for a move once listen() asked for it;
  /// nullptr when Qt does not run on X11 or the server cannot report raw motion.
  static std::unique_ptr<X11PointerMotion> fromQt(std::function<void()> moved);
  ~X11PointerMotion() override;
  X11PointerMotion(const X11PointerMotion&) = delete;
  X11PointerMotion& operator=(const X11PointerMotion&) = delete;

  /// Asks for the next move and returns where the pointer is now, read after the request so
  /// that any later move is reported. The server reports one move and is then told to stay
  /// quiet until the next request: a fast mouse sends hundreds of reports a second.
  std::optional<CursorPos> listen();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11PointerMotion(xcb_connection_t* connection, std::uint32_t root, std::uint8_t opcode,
                   std::function<void()> moved);
  /// Selects raw and ordinary motion on the root window (or nothing); false when the server
  /// refused.
  static bool select(xcb_connection_t* connection, std::uint32_t root, bool motion, bool checked);

  xcb_connection_t* connection_;
  std::uint32_t root_;
  std::uint8_t opcode_;
  std::function<void()> moved_;
  bool listening_ = true;
};

}  // namespace caromin
