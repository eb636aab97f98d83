#pragma once
/// The program-wide values: the published table calibration and the state of the shot being
/// entered. One instance lives in the program; the windows and the shot logic share it.
#include <string>

#include "platform/int16.h"

namespace caromin {

/// A pixel position on the screen, origin top left, Y downwards.
struct ScreenPoint {
  i16 X = 0;
  i16 Y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

/// The table as the shot planner sees it, published by a confirmed calibration.
struct TableCalibration {
  i16 BallDiameter = 0;  ///< measured diameter plus one
  i16 LeftCushionX = 0;  ///< cushion lines: where a ball's centre lies touching the cushion
  i16 RightCushionX = 0;
  i16 TopCushionY = 0;
  i16 BottomCushionY = 0;
  i16 MiddlePocketX = 0;
  i16 TopMiddlePocketY = 0;
  i16 BottomMiddlePocketY = 0;
  i16 DwellSeconds = 1;  ///< whole seconds the cursor is held at the aim point
};

/// The shot being described on the main panel.
struct ShotState {
  std::u16string KeySequence;  ///< digits typed for this shot, oldest first
  i16 MaxKeyCode = -1;         ///< highest character code accepted now; -1 while locked
  ScreenPoint TargetBallPos;
  ScreenPoint TempBallAPos;
  ScreenPoint TempBallBPos;
  ScreenPoint CueBallPos;
  ScreenPoint AimPoint;
  ScreenPoint TrackPoint;  ///< glide position; during a window drag, the pointer's offset
  i16 DwellTicks = 0;      ///< 100 per displayed second
};

struct Module1 {
  TableCalibration calibration;
  ShotState shot;
  i16 GEdgeX = 0;  ///< pointer X remembered at the calibration key G, used at key H
};

}  // namespace caromin
