#pragma once
/// The planned shot as a picture over the screen: lines, circles and marks in screen pixels,
/// not rounded (pixel (x, y) covers x - 0.5 to x + 0.5). Plain data: the shot logic builds it
/// from its chain, a desktop draws it, the fake desktop records it.
#include <vector>

namespace caromin {

struct PathPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

/// A straight stretch that a ball travels.
struct PathLine {
  PathPoint from;
  PathPoint to;
  friend bool operator==(const PathLine&, const PathLine&) = default;
};

/// A ball's outline.
struct PathCircle {
  PathPoint centre;
  double diameter = 0;
  friend bool operator==(const PathCircle&, const PathCircle&) = default;
};

enum class PathMarkKind {
  Bank,      ///< where a ball meets the cushion
  Pocket,    ///< the pocket the shot is aimed at
  NotFound,  ///< a ball that was not found on the screen: the pointer stood for it
};

struct PathMark {
  PathPoint at;
  PathMarkKind kind = PathMarkKind::Bank;
  friend bool operator==(const PathMark&, const PathMark&) = default;
};

struct ShotPath {
  /// Each ball's way, in the order the balls move: the cue ball's first (when it is known).
  std::vector<PathLine> lines;
  /// Where the striking ball's centre is at each contact, one ball across.
  std::vector<PathCircle> ghostBalls;
  /// Precise aiming: every ball as it was found on the screen.
  std::vector<PathCircle> foundBalls;
  std::vector<PathMark> marks;
  /// The ball's diameter: the size the marks are drawn at.
  double ballDiameter = 0;
  friend bool operator==(const ShotPath&, const ShotPath&) = default;
};

}  // namespace caromin
