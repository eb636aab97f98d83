#pragma once
/// Finds balls on a copy of the screen to a fraction of a pixel, by the circle of their rim
/// (`shot/rim_fit.h`: shaded balls, shadows, blurred or stair-stepped rims) and, where a game
/// draws the edge anti-aliased on plain cloth, by the mix of the ball's and the cloth's colours
/// in each pixel the edge crosses, which places the edge much finer than a pixel.
#include <optional>

#include "platform/screen_image.h"
#include "state/program_state.h"

namespace caromin {

/// A ball as the finder sees it.
struct FoundBall {
  PrecisePoint centre;
  double diameter = 0;
};

/// The ball under `near`, or the one nearest to it, in `image`. `diameterHint` is the ball's
/// diameter to within a pixel or so (the calibration's); the diameter is fitted anew. The cloth
/// is taken to be the image's commonest colour, so the image should be mostly cloth (a few ball
/// widths square). A ball touching others is found on the arcs of its edge that border the
/// cloth. None when no ball is found with confidence: nothing but cloth within a diameter of
/// `near`, a ball reaching past the image's edge (the image is cut to the screen), one with
/// too much of its rim hidden (covered) or too faint, no circle of about that size, or a ball
/// beside `near` when something not found lies under it.
std::optional<FoundBall> findBall(const ScreenImage& image, PrecisePoint near, double diameterHint);

/// The cue ball: the lightest whole ball without colour in `image` (white to grey under its
/// shading, spots or a cue over one side allowed; no band), of about `diameterHint`, its light
/// pixels looked for on a grid of about a third of a diameter. None when there is none, or
/// another about as light that could be it.
std::optional<FoundBall> findCueBall(const ScreenImage& image, double diameterHint);

}  // namespace caromin
