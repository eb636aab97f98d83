#pragma once
/// Pool balls drawn on cloth as a game draws them, for the ball finder's tests and the shot
/// tests on the fake desktop: anti-aliased edges at fractional centres (an edge pixel mixes the
/// ball's and the cloth's colours in proportion to the area the ball covers), mild shading, a
/// highlight, stripes and number discs.
#include <vector>

#include "platform/screen_image.h"

namespace caromin {

/// The usual colours of a pool set (the striped balls 9-15 share those of 1-7) and of tables.
namespace pool_colours {
inline constexpr Rgb yellow = 0xF2C01E;  ///< 1 and 9
inline constexpr Rgb blue = 0x1F4FC0;    ///< 2 and 10
inline constexpr Rgb red = 0xD0222C;     ///< 3 and 11
inline constexpr Rgb purple = 0x5E2A8A;  ///< 4 and 12
inline constexpr Rgb orange = 0xF07814;  ///< 5 and 13
inline constexpr Rgb green = 0x5CC84A;   ///< 6 and 14
inline constexpr Rgb maroon = 0x801E1E;  ///< 7 and 15
inline constexpr Rgb black = 0x141414;   ///< 8
inline constexpr Rgb white = 0xF6F4EA;   ///< the cue ball, and the white of the striped balls
inline constexpr Rgb greenCloth = 0x1D7F47;
inline constexpr Rgb blueCloth = 0x1F5C9E;
inline constexpr Rgb burgundyCloth = 0x6E1E2A;
inline constexpr Rgb greyCloth = 0x6B6F73;
}  // namespace pool_colours

enum class BallStyle {
  plain,    ///< the ball's colour all over
  striped,  ///< white, with a band of the ball's colour across the middle 56% of its height
  cue,      ///< off-white all over (`colour` is not used), never numbered
};

struct DrawnBall {
  double x = 0;  ///< the centre in screen pixels; pixel (x, y) covers x-0.5..x+0.5
  double y = 0;
  double diameter = 20;
  BallStyle style = BallStyle::plain;
  Rgb colour = pool_colours::red;
  bool numbered = true;  ///< a small white disc with a dark spot (the number) in the middle
};

/// The ball of pool number 0 (the cue ball) to 15 with its usual look.
DrawnBall poolBall(int number, double x, double y, double diameter);

/// A pixel-aligned rectangle drawn over everything, e.g. a window covering part of a ball.
struct DrawnCover {
  PixelRect rect;
  Rgb colour = 0x202020;
};

/// The screen rectangle `area` showing cloth of `cloth`, the balls drawn over it in order (a
/// later ball's edge mixes with what is under it), then the covers.
ScreenImage drawBalls(PixelRect area, Rgb cloth, const std::vector<DrawnBall>& balls,
                      const std::vector<DrawnCover>& covers = {});

/// Draws `balls` in order over what `image` already shows (e.g. a drawn table).
void drawBallsOver(ScreenImage& image, const std::vector<DrawnBall>& balls);

}  // namespace caromin
