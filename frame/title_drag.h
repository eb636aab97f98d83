#pragma once
/// Moving a frameless window by its title: a press on a handle remembers the pointer's offset
/// from the window's corner, the window's drag timer then keeps the window under the pointer
/// until the release.
#include <functional>

#include "platform/desktop.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "state/program_state.h"

namespace caromin {

class TitleDrag {
 public:
  /// `readCursor` reads the pointer into the window's own cursor point.
  TitleDrag(Window& window, Timer& dragTimer, ScreenPoint& offset,
            std::function<CursorPos()> readCursor);

  void press();
  void step();
  void release();

 private:
  Window& window_;
  Timer& timer_;
  ScreenPoint& offset_;
  std::function<CursorPos()> readCursor_;
};

/// Pixels to twips at the fixed 15 twips per pixel that every window layout uses.
constexpr int kTwipsPerPixel = 15;

}  // namespace caromin
