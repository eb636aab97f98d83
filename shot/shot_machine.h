#pragma once
/// The main panel's shot handling as a state machine: keys, the ticks of the panel's timers
/// and the pointer go in; what the panel's lines show, which of its timers run and where the
/// pointer goes come out, through the small ShotPanel interface. It knows neither windows nor
/// a desktop, so its tests drive it with sequences of events alone.
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/screen_image.h"
#include "shot/key_interpreter.h"
#include "shot/precise_aim.h"
#include "state/program_state.h"

namespace caromin {

/// The lines of the main panel that the shot handling writes.
enum class ShotLine {
  Step,       ///< the path of the shot so far
  Prompt,     ///< the keys accepted next
  Record,     ///< "Record:" and the digits accepted
  Countdown,  ///< "Time:" and the dwell's seconds left
  Status,     ///< the status line: what precise aiming found
};

/// The main panel's timers that the shot handling starts and stops.
enum class ShotTimer {
  Interpreter,  ///< one run per accepted key, as soon as the key handler has returned
  Dwell,        ///< holds the pointer on the aim point, then resets the panel
  Glide,        ///< moves the pointer towards the aim point
  Exit,         ///< slides the panel out and ends the program
};

/// What the shot machine reads and changes outside itself, in the order it does so.
class ShotPanel {
 public:
  virtual ~ShotPanel() = default;
  /// Where the pointer is now.
  virtual CursorPos pointer() = 0;
  /// Moves the pointer; the desktop may hold it back at the screen's edge.
  virtual void movePointer(ScreenPoint to) = 0;
  virtual const std::u16string& shown(ShotLine line) const = 0;
  virtual void show(ShotLine line, std::u16string text) = 0;
  /// Starting a stopped timer begins a new period; starting a running one changes nothing.
  virtual void run(ShotTimer timer, bool running) = 0;
  /// A new period for the dwell timer (1 ms: at once, as fast as the desktop ticks).
  virtual void setDwellPeriod(int ms) = 0;
  /// The screen's pixels in `area`, cut to the screen (precise aiming reads the balls there).
  virtual std::optional<ScreenImage> readScreen(PixelRect area) = 0;
  /// The whole screen, in pixels.
  virtual PixelRect screenArea() = 0;
};

class ShotMachine {
 public:
  /// `dwellField` reads the calibration window's dwell field (for the cancel key).
  ShotMachine(ProgramState& state, ShotPanel& panel, std::function<std::u16string()> dwellField);

  /// Reads the pointer; every read on the panel goes through here.
  CursorPos readCursor();

  /// The panel's character handler: digits extend the shot, 0 cancels, 9 returns the cursor
  /// to the aim point, Esc leaves, W/A/S/D and Ctrl+W/A/S/D nudge the aim point.
  void keyPress(i16 code);
  /// The interpreter run (ShotTimer::Interpreter).
  void interpret();
  /// One tick of the dwell: the panel reset once the count reaches its limit.
  void dwellTick();
  /// One tick of the glide.
  void glideTick();
  /// The click on "Time:": a fresh sequence, start texts; the accepted digits stay.
  void clearSequence();

  /// Called after each panel reset, when a shot has ended (or was cancelled).
  std::function<void()> onPanelReset;

  std::u16string donePrompt;
  std::u16string pocketPrompt;
  std::u16string cushionPrompt;

 private:
  void runKey(ScreenPoint pressedAt);
  void completeShot(std::size_t index);
  void appendCushion(std::size_t index);
  void appendStep(std::u16string_view text);
  void aimAndGlide();
  void panelReset();
  /// Precise aiming: the ball just named, found on the screen near where the user pointed.
  void locatePrecisely(BallRole role, ScreenPoint pointedAt);
  /// Precise aiming: the pointer's pixel on the aim line; none to aim as standard. Not asked
  /// when a ball of the shot was not found: that shot is aimed as standard.
  std::optional<ScreenPoint> aimPrecisely();
  /// The diameter precise aiming works with: fitted at the calibration, else the mean of the
  /// diameters fitted on this shot's balls, else the calibration's.
  double preciseDiameter() const;
  std::u16string prompt(PromptKind kind) const;
  std::u16string say(Text id) const { return std::u16string(textIn(language_, id)); }

  const Language& language_;
  ShotState& shot_;
  const TableCalibration& table_;
  const Preferences& preferences_;
  const PreciseTable& preciseTable_;
  ShotPanel& panel_;
  std::function<std::u16string()> dwellField_;
  /// The pointer at the press of the accepted key that the interpreter has not run for yet:
  /// every ball is recorded where the user pointed when naming it.
  std::optional<ScreenPoint> pendingKey_;
  /// The pointer as the previous glide tick read it; empty before a glide's first tick.
  std::optional<CursorPos> lastGlideCursor_;
  /// Precise aiming: the balls of this shot as found on the screen, and their fitted diameters.
  PreciseBalls preciseBalls_;
  double fittedDiameterSum_ = 0;
  int fittedBalls_ = 0;
  bool ballMissed_ = false;  ///< a ball of this shot was not found: the pointer stood for it
};

/// Narrows a pointer position to a 16-bit screen point, saturating.
ScreenPoint toScreenPoint(CursorPos p);

}  // namespace caromin
