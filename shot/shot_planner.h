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
#include "state/module1.h"

namespace caromin {

/// The main panel's controls that the shot handling drives.
struct ShotControls {
  Control& Label4;  ///< step line
  Control& Label5;  ///< key prompt
  Control& Label6;  ///< Record line
  Control& Label7;  ///< "Time:" countdown
  Timer& Timer3;    ///< interpreter, one tick per accepted key
  Timer& Timer4;    ///< dwell and panel reset
  Timer& Timer5;    ///< glide
  Timer& Timer6;    ///< exit slide
};

class ShotPlanner {
 public:
  /// `dwellField` reads the calibration window's dwell field (for the cancel key).
  ShotPlanner(Module1& globals, Desktop& desktop, ShotControls controls,
              std::function<std::u16string()> dwellField);

  /// Reads the pointer into `LastCursorPos`; every read on the panel goes through here.
  CursorPos readCursor();

  /// The panel's character handler: digits extend the shot, 0 cancels, 9 returns the cursor
  /// to the aim point, Esc leaves, W/A/S/D and Ctrl+W/A/S/D nudge the aim point.
  void keyPress(i16 code);
  /// The interpreter run (`Timer3`).
  void interpret();
  /// One tick of the dwell (`Timer4`): the panel reset once the count reaches its limit.
  void dwellTick();
  /// One tick of the glide (`Timer5`).
  void glideTick();
  /// The click on "Time:": a fresh sequence, start texts; the accepted digits stay.
  void clearSequence();

  CursorPos LastCursorPos;
  std::u16string DonePrompt;
  std::u16string PocketPrompt;
  std::u16string CushionPrompt;

 private:
  void runKey(ScreenPoint pressedAt);
  void Xs_Dai(std::size_t index);
  void Xs_An(std::size_t index);
  void Ctrl();
  void panelReset();
  void putCursor(ScreenPoint p);
  std::u16string prompt(PromptKind kind) const;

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
