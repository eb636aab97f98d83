#pragma once
/// A pool table drawn as a game draws it, for the table finder's tests: a cloth rectangle with
/// edges at fractions of a pixel (anti-aliased: an edge pixel mixes cloth and cushion in
/// proportion to the area each covers; or crisp: a pixel is cloth when its centre is), cushions
/// and rails of other colours around it, six pocket mouths, balls on the cloth, windows over it.
#include <optional>
#include <vector>

#include "platform/fake/drawn_balls.h"

namespace caromin {

struct DrawnTable {
  PixelRect area;  ///< the screen rectangle drawn
  /// The cloth's edges in screen pixels; pixel (x, y) covers x-0.5..x+0.5.
  double left = 0, top = 0, right = 0, bottom = 0;
  bool antiAliased = true;
  Rgb cloth = pool_colours::greenCloth;
  /// When set, the cloth right of the middle has this colour.
  std::optional<Rgb> rightHalfCloth;
  Rgb cushion = 0x0E4F2A;
  double cushionWidth = 14;
  Rgb rail = 0x5A3418;
  double railWidth = 30;
  Rgb background = 0x2B2B30;
  double pocketDiameter = 34;  ///< the six holes, centred on the cloth's corners and mid-sides
  std::vector<DrawnBall> balls;
  /// Balls drawn without smoothing: flat discs of their colour, a pixel the ball's when its
  /// centre is inside it, as a game drawing without anti-aliasing shows them.
  bool crispBalls = false;
  std::vector<DrawnCover> covers;
};

/// The picture of `table`: background, rail, cushion, cloth, pockets, balls, then windows.
ScreenImage drawTable(const DrawnTable& table);

/// What careful pointing gives for the drawn edges: each the first pixel from the cloth that is
/// mostly cushion (crisp: not cloth).
struct PointedEdges {
  int top = 0, bottom = 0, left = 0, right = 0;
};
PointedEdges pointedEdges(const DrawnTable& table);

}  // namespace caromin
