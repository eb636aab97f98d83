#pragma once
/// The shot's path as the user sees it drawn over the game, built from the steps of the chain
/// the aim was computed on: nothing is computed twice, so the drawing cannot disagree with
/// where the pointer goes.
#include <optional>
#include <vector>

#include "platform/shot_path.h"
#include "shot/ball_finder.h"
#include "shot/chain_trace.h"

namespace caromin {

/// What precise aiming saw on the screen, drawn beside the chain.
struct SeenBalls {
  std::vector<FoundBall> found;       ///< each ball found, as fitted
  std::vector<PrecisePoint> missing;  ///< where the user pointed at a ball that was not found
};

/// The path of a shot whose chain is `trace`: each ball's way in the order the balls move
/// (the cue ball's from `cueBall` when it is known), a ghost ball of `ballDiameter` at each
/// ghost-ball point, a mark at each bank point and at the pocket, and what was seen.
ShotPath shotPathOf(const ChainTrace& trace, std::optional<PrecisePoint> cueBall,
                    double ballDiameter, const SeenBalls& seen = {});

}  // namespace caromin
