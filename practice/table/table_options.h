#pragma once
/// The practice table's command line, read without Qt so that a bad argument is reported
/// before any window opens.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice::table {

/// A window's place on the screen, in screen pixels.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

constexpr int kMinBallDiameter = 12;
constexpr int kMaxBallDiameter = 30;
/// Odd, so that a ball at a whole pixel has one middle pixel and its edges lie symmetrically.
constexpr int kDefaultBallDiameter = 21;

/// How the balls are drawn.
enum class BallStyle {
  /// Whole-pixel discs exactly `diameter` pixels across, no antialiasing: pointing at a ball's
  /// leftmost and rightmost pixels reads diameter - 1 apart, as Caromin's calibration expects.
  Crisp,
  /// Smooth discs at the balls' true, fractional centres, each rim pixel mixed with the cloth
  /// by how much of it the ball covers: as games draw their balls.
  Antialiased,
};

struct TableOptions {
  std::optional<WindowRect> geometry;  ///< default: the screen above Caromin's panel
  int ballDiameter = kDefaultBallDiameter;
  std::optional<std::uint32_t> seed;  ///< default: from the clock
  std::optional<std::string> layoutPath;
  BallStyle ballStyle = BallStyle::Crisp;
  bool events = false;
  bool help = false;
};

/// Either options or a message saying what is wrong with the arguments.
struct ParsedOptions {
  std::optional<TableOptions> options;
  std::string error;
};

/// Reads the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// The usage text printed by --help and after an argument error.
extern const char* const kUsage;

}  // namespace practice::table
