#pragma once
/// Finds balls on a copy of the screen to a fraction of a pixel. A ball's edge against the
/// cloth is drawn anti-aliased by the game: a pixel the edge crosses takes a mix of the ball's
/// and the cloth's colours in proportion to how much of it the ball covers, so the edge, and
/// the centre of the circle it lies on, can be found much finer than a pixel.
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
/// more than about 100 degrees of its edge hidden (covered), or no circle of about that size.
std::optional<FoundBall> findBall(const ScreenImage& image, PrecisePoint near, double diameterHint);

/// The cue ball: the whole white ball in `image` (a ball without colour: no band, no number),
/// of about `diameterHint`, looked for on a grid of about a third of a diameter. None when there
/// is none, or more than one that could be it.
std::optional<FoundBall> findCueBall(const ScreenImage& image, double diameterHint);

}  // namespace caromin
