#pragma once
/// The aim geometry: ghost-ball points, bank points and the chains of them that each kind of
/// shot needs. Plain functions of screen pixels; nothing here touches the desktop.
#include <optional>
#include <string_view>

#include "shot/chain_trace.h"
#include "state/program_state.h"

namespace caromin {

/// The ghost-ball point: where the striking ball's centre must be at impact so that the ball
/// at `a` is driven towards `b`, about one ball diameter beyond `a` on the line from `b`.
/// No result when the two points coincide (no direction) or the diameter is not positive.
std::optional<ScreenPoint> ghostBallPoint(ScreenPoint a, ScreenPoint b, i16 ballDiameter);

/// The bank point on a cushion line ('1' top, '2' bottom, '3' left, '4' right) at which a
/// ball travelling from `p1` rebounds to `p2` (angle in equals angle out). No result for an
/// unknown cushion code or when both points lie on the cushion line.
std::optional<ScreenPoint> bankPoint(ScreenPoint p1, ScreenPoint p2, char16_t cushion,
                                     const TableCalibration& table);

/// The pocket point of pocket key '1' to '6'.
std::optional<ScreenPoint> pocketPoint(char16_t key, const TableCalibration& table);

/// The aim point of a complete key sequence, chaining ghost-ball and bank points as the shot
/// requires. No result when the sequence is no complete shot or a step has no solution.
/// With `trace`, each step is also recorded there as it is built.
std::optional<ScreenPoint> shotChain(std::u16string_view keys, const ShotState& shot,
                                     const TableCalibration& table, ChainTrace* trace = nullptr);

}  // namespace caromin
