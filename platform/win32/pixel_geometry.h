#pragma once
/// Twips to pixels for the Win32 binding. The program is aware of each monitor's scale, so the
/// system's pixels are the physical pixels the layout is made in: 15 twips to the pixel, and
/// 96 pixels to the inch for font sizes, on every display.
#include <windows.h>

#include "platform/control.h"

namespace caromin {

/// A rectangle in twips as pixels. The edges are rounded, not the size, so that neighbouring
/// controls meet without gaps (the Qt binding rounds the same way).
RECT twipsToPixels(const TwipRect& twips);
/// A length in twips as pixels, rounded.
int twipsToPixels(int twips);
/// A font size in points as a height in pixels, at least 1.
int pointsToPixels(double points);

}  // namespace caromin
