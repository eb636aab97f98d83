#pragma once
/// The program-wide values: the published table calibration and the state of the shot being
/// entered. One instance lives in the program; the windows and the shot logic share it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/int16.h"
#include "platform/language.h"

namespace caromin {

/// A pixel position on the screen, origin top left, Y downwards.
struct ScreenPoint {
  i16 x = 0;
  i16 y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

/// A point on the screen in pixels, not rounded: pixel (x, y) covers x - 0.5 to x + 0.5.
struct PrecisePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PrecisePoint&, const PrecisePoint&) = default;
};

/// The table as the shot planner sees it, published by a confirmed calibration.
struct TableCalibration {
  i16 ballDiameter = 0;  ///< measured diameter plus one
  i16 leftCushionX = 0;  ///< cushion lines: where a ball's centre lies touching the cushion
  i16 rightCushionX = 0;
  i16 topCushionY = 0;
  i16 bottomCushionY = 0;
  i16 middlePocketX = 0;
  i16 topMiddlePocketY = 0;
  i16 bottomMiddlePocketY = 0;
  i16 dwellSeconds = 1;  ///< whole seconds the cursor is held at the aim point

  friend bool operator==(const TableCalibration&, const TableCalibration&) = default;
};

/// The table as precise mode sees it: the cushion edges the calibration captured and the ball
/// diameter, in pixels, not rounded.
struct PreciseTable {
  double ballDiameter = 0;      ///< fitted on the screen, or the calibration's
  bool diameterFitted = false;  ///< false: the calibration's whole pixels, to be refined per shot
  double topEdge = 0;           ///< the cushion edges: the pixels the user pointed at
  double bottomEdge = 0;
  double leftEdge = 0;
  double rightEdge = 0;

  friend bool operator==(const PreciseTable&, const PreciseTable&) = default;
};

/// The table as the table finder found it: the exact cushion edges (in the pointing keys' sense)
/// and ball diameter, beside the whole pixels it put into the calibration's fields. An exact
/// value stands for its field only while the field still holds the pixels found with it.
struct ExactTable {
  i16 topField = 0;
  i16 bottomField = 0;
  i16 leftField = 0;
  i16 rightField = 0;
  double topEdge = 0;
  double bottomEdge = 0;
  double leftEdge = 0;
  double rightEdge = 0;
  /// None when no ball was found: the diameter field kept what it held.
  std::optional<i16> diameterField;
  std::optional<double> diameter;

  friend bool operator==(const ExactTable&, const ExactTable&) = default;
};

/// The shot being described on the main panel.
struct ShotState {
  std::u16string keySequence;  ///< digits typed for this shot, oldest first
  i16 maxKeyCode = -1;         ///< highest character code accepted now; -1 while locked
  ScreenPoint targetBall;
  ScreenPoint ballA;
  ScreenPoint ballB;
  ScreenPoint cueBall;
  ScreenPoint aimPoint;
  ScreenPoint trackPoint;  ///< glide position; during a window drag, the pointer's offset
  i16 dwellTicks = 0;      ///< 100 per displayed second
};

/// The user's own choices, kept across runs in a settings file of their own.
struct Preferences {
  bool panelFocusAfterShot = false;  ///< the keyboard goes back to the panel as each shot ends
  bool preciseAiming = false;        ///< balls found on the screen, the pointer far out on the line
  bool showShotPath = false;         ///< the planned shot drawn over the game while it is aimed

  friend bool operator==(const Preferences&, const Preferences&) = default;
};

struct ProgramState {
  Preferences preferences;
  TableCalibration calibration;
  ShotState shot;
  i16 leftEdgeX = 0;  ///< pointer X remembered at the calibration key G, used at key H
  /// The ball's diameter fitted on the screen at the calibration key H (precise aiming on).
  std::optional<double> fittedDiameter;
  PreciseTable preciseTable;              ///< published with the calibration, for precise aiming
  Language language = Language::Chinese;  ///< what every window speaks
  /// The data file's length when the user was last told that it holds bytes that belong to no
  /// record; none while it is whole records. Saves tell of them once, not every time.
  std::optional<std::uintmax_t> strayBytesToldAtLength;
};

}  // namespace caromin
