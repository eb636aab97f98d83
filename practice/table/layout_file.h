#pragma once
/// A layout file: where each ball lies at the start, for a table that should look the same
/// every time (demonstrations, tests).
///
/// One ball a line: `number x y`. number is 0 for the cue ball or 1 to 15; x and y are the
/// ball's centre in pixels (whole or decimal) measured from the left and the top cushion edge,
/// so that a layout fits any window the table is big enough in. `#` starts a comment; blank
/// lines are skipped. Every number at most once, and the cue ball always:
///
///     # cue ball in the middle, the 1 ball near the top right pocket
///     0 300 150
///     1 520 60
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practice::table {

constexpr int kHighestBallNumber = 15;

struct LayoutEntry {
  int number = 0;
  double x = 0;  ///< from the left cushion edge
  double y = 0;  ///< from the top cushion edge
  int line = 0;  ///< in the file, for messages
};

/// The entries of a layout file's text, or std::nullopt with `error` naming the line at fault.
std::optional<std::vector<LayoutEntry>> parseLayout(std::string_view text, std::string& error);

/// Reads and parses the file; `error` starts with the file's name.
std::optional<std::vector<LayoutEntry>> readLayoutFile(const std::string& path, std::string& error);

}  // namespace practice::table
