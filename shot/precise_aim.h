#pragma once
/// Precise aiming: the balls found on the screen to a fraction of a pixel, the shot chain in
/// real numbers, and the pointer put far out on the line from the cue ball through the exact
/// aim point. A game that strikes from the cue ball towards the pointer needs the pointer only
/// on the right line; far out, a whole pixel turns that line by a far smaller angle.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/screen_image.h"
#include "shot/ball_finder.h"
#include "shot/chain_trace.h"
#include "state/program_state.h"

namespace caromin {

/// The shot's balls where precise mode has them: the centre found on the screen, or, when no
/// ball was found there, the pixel the user pointed at.
struct PreciseBalls {
  std::optional<PrecisePoint> targetBall;
  std::optional<PrecisePoint> ballA;
  std::optional<PrecisePoint> ballB;
  std::optional<PrecisePoint> cueBall;
};

/// The aim point of a complete key sequence, as `shotChain` builds it, in real numbers: the
/// ghost-ball points exactly one diameter from the ball, the banks mirrored exactly, nothing
/// truncated. No result when the sequence is no complete shot, a ball it needs is missing,
/// or a step has no solution. With `trace`, each step is also recorded there as it is built.
std::optional<PrecisePoint> preciseShotChain(std::u16string_view keys, const PreciseBalls& balls,
                                             const PreciseTable& table,
                                             ChainTrace* trace = nullptr);

/// The pixel of `limit` on the ray from `from` through `towards`, as far out as `limit`
/// reaches, whose direction from `from` is closest to the ray's. None when the two points
/// coincide or `from` lies outside `limit`.
std::optional<ScreenPoint> farPixelOnLine(PrecisePoint from, PrecisePoint towards, PixelRect limit);

/// Where precise aiming may put the pointer: the table out to its outer edge (its cushions and
/// rails, two ball widths beyond the cushion edges), cut to `screenArea`.
PixelRect aimReach(const PreciseTable& table, PixelRect screenArea);

/// What precise mode found and where it puts the pointer for a shot.
struct PreciseAim {
  ScreenPoint pointer;        ///< the pixel the pointer goes to
  bool cueBallFound = false;  ///< false: the pointer is the exact aim point's nearest pixel
  /// The cue ball the line starts from: the named one, or the one found on the screen.
  std::optional<FoundBall> cueBall;
};

/// Reads a rectangle of the screen (cut to the screen), as `Desktop::readScreen` does.
using ScreenReader = std::function<std::optional<ScreenImage>(PixelRect)>;

/// The ball the user names with the pointer at `pointer`: read a few ball widths of the
/// screen around it and find the ball under or nearest it. None when none is found with
/// confidence.
std::optional<FoundBall> locateBall(const ScreenReader& screen, ScreenPoint pointer,
                                    double diameterHint);

/// The pointer's pixel for a complete shot: the exact aim point, then the cue ball (the one the
/// user named, else the white ball found inside the cushions), then the far pixel on the line,
/// out to the table's outer edge (its rails, two ball widths beyond the cushion edges) or the
/// screen's edge. None when the chain has no aim point. With `trace`, the chain's steps are
/// recorded there.
std::optional<PreciseAim> aimPrecisely(std::u16string_view keys, const PreciseBalls& balls,
                                       const PreciseTable& table, const ScreenReader& screen,
                                       PixelRect screenArea, ChainTrace* trace = nullptr);

}  // namespace caromin
