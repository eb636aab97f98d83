#pragma once
/// Finds a ball by its rim, as a player sees it: a circle about the size the calibration gave
/// along which the picture changes sharply from the ball to what lies around it. The inside
/// may be shaded, carry a highlight, a band or a number circle; a shadow or a dark ring may lie
/// around it; the rim may be smoothed, stair-stepped, blurred or rescaled. The circle is fitted
/// only to the arcs where that change is found where a circle puts it (a shadow's edge, a
/// neighbour or a cue over the ball are left out), and none is given when the evidence is weak.
#include <optional>

#include "platform/screen_image.h"
#include "shot/ball_finder.h"

namespace caromin {

/// The ball under `near`, else the nearest within `reach` (its centre), for rims of about
/// `diameterHint` (the centres found by the rim pixels' votes), fitted to its rim. With
/// `underNear` (something lies under `near`) only a ball under `near` is an answer. None when
/// nothing there has a whole enough, sharp enough, round enough rim.
std::optional<FoundBall> findBallByRim(const ScreenImage& image, PrecisePoint near,
                                       double diameterHint, double reach, bool underNear);

/// The ball whose rim lies about `diameterHint` / 2 from `rough` (known to half a radius or
/// so), fitted to its rim; none as above.
std::optional<FoundBall> fitRimAround(const ScreenImage& image, PrecisePoint rough,
                                      double diameterHint);

/// True when the rim around `ball`, found with any contrast above the picture's grain, fits
/// the same circle: a check on a ball found otherwise, on a low-contrast cloth say.
bool rimAgrees(const ScreenImage& image, const FoundBall& ball, double diameterHint);

}  // namespace caromin
