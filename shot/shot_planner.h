#pragma once
/// The main panel's shot handling: the key handler, the interpreter run, the pocket and
/// cushion steps, the glide of the cursor to the aim point, the dwell and the panel reset.
/// It works on the panel's labels and timers, handed in as plain controls, and on the
/// program-wide shot state, so it runs on any desktop, the fake one of the tests included.
#include <functional>
#include <optional>
#include <string>

#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/timer.h"
#include "shot/key_interpreter.h"
#include "state/program_state.h"

namespace caromin {

/// The main panel's controls that the shot handling drives.
struct ShotControls {
  Control& stepLine;        ///< step line
  Control& keyPrompt;       ///< key prompt
  Control& recordLine;      ///< Record line
  Control& countdown;       ///< "Time:" countdown
  Timer& interpreterTimer;  ///< interpreter, one tick per accepted key
  Timer& dwellTimer;        ///< dwell and panel reset
  Timer& glideTimer;        ///< glide
  Timer& exitTimer;         ///< exit slide
};

class ShotPlanner {
 public:
  /// `dwellField` reads the calibration window's dwell field (for the cancel key).
  ShotPlanner(ProgramState& state, Desktop& desktop, ShotControls controls,
              std::function<std::u16string()> dwellField);

  /// Reads the pointer into `lastCursor`; every read on the panel goes through here.
  CursorPos readCursor();

  /// The panel's character handler: digits extend the shot, 0 cancels, 9 returns the cursor
  /// to the aim point, Esc leaves, W/A/S/D and Ctrl+W/A/S/D nudge the aim point.
  void keyPress(i16 code);
  /// The interpreter run (`interpreterTimer`).
  void interpret();
  /// One tick of the dwell (`dwellTimer`): the panel reset once the count reaches its limit.
  void dwellTick();
  /// One tick of the glide (`glideTimer`).
  void glideTick();
  /// The click on "Time:": a fresh sequence, start texts; the accepted digits stay.
  void clearSequence();

  /// Called after each panel reset, when a shot has ended (or was cancelled).
  std::function<void()> onPanelReset;

  CursorPos lastCursor;
  std::u16string donePrompt;
  std::u16string pocketPrompt;
  std::u16string cushionPrompt;

 private:
  void runKey(ScreenPoint pressedAt);
  void completeShot(std::size_t index);
  void appendCushion(std::size_t index);
  void aimAndGlide();
  void panelReset();
  void putCursor(ScreenPoint p);
  std::u16string prompt(PromptKind kind) const;
  std::u16string say(Text id) const { return std::u16string(textIn(language_, id)); }

  const Language& language_;
  ShotState& shot_;
  const TableCalibration& table_;
  Desktop& desktop_;
  ShotControls c_;
  std::function<std::u16string()> dwellField_;
  /// The pointer at the press of the accepted key that the interpreter has not run for yet:
  /// every ball is recorded where the user pointed when naming it.
  std::optional<ScreenPoint> pendingKey_;
  /// The pointer as the previous glide tick read it; empty before a glide's first tick.
  std::optional<CursorPos> lastGlideCursor_;
};

/// Narrows a pointer position to a 16-bit screen point, saturating.
ScreenPoint toScreenPoint(CursorPos p);

}  // namespace caromin
