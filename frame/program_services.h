#pragma once
/// What a window may ask of the program: open and close windows, reach the shared state and
/// the few things one window needs of another. Only the program knows every window; the
/// windows know each other through this interface alone.
#include <string>

#include "platform/texts.h"
#include "platform/window.h"
#include "state/program_state.h"

namespace caromin {

/// The program's six windows.
enum class WindowId { MainPanel, Help, About, Magnifier, Calibration, SaveRecord };

class ProgramServices : public WindowHost {
 public:
  virtual ProgramState& state() = 0;

  /// The window if it exists (shown or hidden), else nullptr.
  virtual Window* get(WindowId id) const = 0;
  /// The window, loaded if needed, then shown.
  virtual Window& show(WindowId id) = 0;
  /// Closes the window: it is hidden, its timers stop, its panel button returns to the
  /// closed state, and it is discarded once the current event has been handled. Closing a
  /// window that does not exist does nothing.
  virtual void unload(WindowId id) = 0;
  /// Ends the program at once: no further event is handled.
  virtual void endProgram() = 0;

  /// Gives the keyboard focus back to the main panel.
  virtual void activatePanel() = 0;
  /// Gives the keyboard focus to the main panel even when the program gave it there last: the
  /// user may have clicked into another program since (the game, to strike).
  virtual void reclaimPanelFocus() = 0;
  /// Puts the main panel above every other window again.
  virtual void keepPanelTopmost() = 0;
  /// Shows a text on the main panel's status line.
  virtual void showStatus(const std::u16string& text) = 0;
  /// The calibration window's dwell field, the window loaded (not shown) if need be.
  virtual std::u16string dwellFieldText() = 0;
  /// A new table is published: the main panel starts afresh for it.
  virtual void calibrationConfirmed() = 0;

  /// A text of the table in the program's language.
  std::u16string say(Text id) { return std::u16string(textIn(state().language, id)); }

  template <class W>
  W* get() const {
    return static_cast<W*>(get(W::kId));
  }
};

/// Whether the program speaks English: its longer texts get wider places.
inline bool english(ProgramServices& program) {
  return program.state().language == Language::English;
}

}  // namespace caromin
