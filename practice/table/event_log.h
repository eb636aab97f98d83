#pragma once
/// The table's events as JSON lines (--events), for scripts that watch the table: one object
/// a line, flat where it can be, every coordinate in screen pixels with two decimals, every
/// time in seconds since the strike with three. The README lists the fields.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "practice/physics/table_physics.h"
#include "practice/table/table_frame.h"

namespace practice::table {

/// The table as set up (at the start and after each re-rack): the window, the cushion edges,
/// the ball diameter, the pockets and the balls.
std::string tableLine(const TableFrame& frame, const std::array<Pocket, kPocketCount>& pockets,
                      const std::vector<Ball>& balls, std::optional<std::uint32_t> seed);

/// A click struck the cue ball at `cue` towards `target`.
std::string strikeLine(Vec2 cue, Vec2 target);

/// A contact, cushion or pocketed event of a shot; empty for the kinds not reported
/// (the strike, which strikeLine reports with its target, and each ball's coming to rest,
/// which restLine sums up).
std::string shotEventLine(const Event& event);

/// The cue ball, pocketed, is back on the table at its position.
std::string respotLine(const Ball& cue);

/// The shot is over after `duration` seconds: where every ball on the table rests.
std::string restLine(double duration, const std::vector<Ball>& balls);

}  // namespace practice::table
