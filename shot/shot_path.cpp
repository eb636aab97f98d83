#include "shot/shot_path.h"

#include <algorithm>

namespace caromin {

namespace {

PathPoint drawn(PrecisePoint p) {
  return {p.x, p.y};
}

}  // namespace

ShotPath shotPathOf(const ChainTrace& trace, std::optional<PrecisePoint> cueBall,
                    double ballDiameter, const SeenBalls& seen) {
  ShotPath path;
  path.ballDiameter = ballDiameter;
  const std::vector<ChainStep>& steps = trace.steps;
  // A ball driven onto a cushion already has its way to the bank point from its ghost step.
  const auto drivenTo = [&](PrecisePoint bank) {
    return std::any_of(steps.begin(), steps.end(), [&](const ChainStep& s) {
      return s.kind == ChainStep::Kind::Ghost && s.towards == bank;
    });
  };
  // The chain is built from the pocket back; the balls move the other way round. The cue ball
  // goes first, onto the first ghost-ball point (a cue-ball bank's own step draws its way).
  if (cueBall && !steps.empty() && steps.back().kind == ChainStep::Kind::Ghost)
    path.lines.push_back({drawn(*cueBall), drawn(steps.back().point)});
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    switch (step->kind) {
      case ChainStep::Kind::Ghost:
        path.ghostBalls.push_back({drawn(step->point), ballDiameter});
        path.lines.push_back({drawn(step->ball), drawn(step->towards)});
        break;
      case ChainStep::Kind::Bank:
        if (!drivenTo(step->point)) path.lines.push_back({drawn(step->ball), drawn(step->point)});
        path.lines.push_back({drawn(step->point), drawn(step->towards)});
        path.marks.push_back({drawn(step->point), PathMarkKind::Bank});
        break;
    }
  }
  if (trace.pocket) path.marks.push_back({drawn(*trace.pocket), PathMarkKind::Pocket});
  for (const FoundBall& ball : seen.found)
    path.foundBalls.push_back({drawn(ball.centre), ball.diameter});
  for (const PrecisePoint& at : seen.missing)
    path.marks.push_back({drawn(at), PathMarkKind::NotFound});
  return path;
}

}  // namespace caromin
