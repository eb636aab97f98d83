#pragma once
/// The steps of a shot chain as it is built, kept when asked for: what the shot's path is
/// drawn from, so that the drawing shows exactly the points the aim was computed on.
#include <optional>
#include <vector>

#include "state/program_state.h"

namespace caromin {

struct ChainStep {
  enum class Kind {
    Ghost,  ///< `ball` is driven towards `towards`; `point` is the ghost-ball point
    Bank,   ///< `ball` rebounds off a cushion at `point` towards `towards`
  };
  Kind kind = Kind::Ghost;
  PrecisePoint ball;
  PrecisePoint towards;
  PrecisePoint point;
};

struct ChainTrace {
  std::optional<PrecisePoint> pocket;  ///< the pocket the shot ends in (none for key 7)
  /// In the order the chain builds them: from the pocket back to the first contact.
  std::vector<ChainStep> steps;
};

}  // namespace caromin
