#pragma once
/// Putting balls on the table: a layout file's balls, a random rack, and a free spot for a
/// cue ball that went into a pocket.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "practice/physics/table_physics.h"
#include "practice/table/layout_file.h"
#include "practice/table/table_frame.h"

namespace practice::table {

/// A ball at rest on the table.
Ball restingBall(int number, Vec2 at);

/// The layout's balls on this table, in screen pixels, the cue ball first; std::nullopt with
/// `error` when a ball lies outside the cushions or on another ball.
std::optional<std::vector<Ball>> placeLayout(const std::vector<LayoutEntry>& entries,
                                             const TableFrame& frame, std::string& error);

/// The object balls of a random rack, besides the cue ball.
constexpr int kRandomObjectBalls = 7;

/// The cue ball in the left quarter of the table and balls 1 to kRandomObjectBalls anywhere,
/// on whole pixels, apart from each other, the cushions and the pockets. The same seed gives
/// the same rack on the same table.
std::vector<Ball> randomRack(const TableFrame& frame, std::uint32_t seed);

/// The free place nearest to `wanted` (on whole pixels, searched outwards) where a ball
/// touches neither a cushion nor a ball on the table; std::nullopt when the table is full.
std::optional<Vec2> freeSpotNear(const std::vector<Ball>& balls, const TableFrame& frame,
                                 Vec2 wanted);

}  // namespace practice::table
