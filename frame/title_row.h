#pragma once
/// The title row of the help, about and calibration windows: a title label that serves as
/// drag handle and a close image at its right end. Shared by the three windows.
#include "frame/program_services.h"
#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/window.h"

namespace caromin {

inline constexpr int kCloseImageSize = 315;
inline constexpr int kTitleHeight = 300;

/// The left and top edges, in twips, that centre a window of this size on the screen: each
/// difference rounded to a whole number, then halved with the remainder dropped.
TwipRect centredOnScreen(int width, int height, TwipSize screen);

/// Centres the window on the screen in one move and lays out its title row.
void layoutTitleRow(Window& window, Control& titleLabel, Control& closeImage);

/// The look of these windows' title labels: bold 12-point "宋体" in the desktop's title
/// colours.
ControlLook titleLabelLook();

/// The close image: the panel button returns to its closed state, the panel takes the
/// keyboard focus, the window is discarded.
void closeFromTitleRow(ProgramServices& program, WindowId window);

}  // namespace caromin
