/*
 * Turns the program's arguments into TableOptions or an error message, without touching Qt.
 * parseOptions walks the arguments once. It sets the plain flags directly and hands the values of
 * the four value-taking options to wholeNumber and windowRect for checking. The one rule between
 * options, seed against layout, is checked after the walk, so their order does not matter.
 */
#include "practice/table/table_options.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "console/shown_text.h"

namespace practice::table {

const char* const kUsage =
    "usage: caromin-table [--geometry WxH+X+Y] [--ball-diameter N] [--seed N | --layout FILE]\n"
    "                     [--antialiased] [--events]\n"
    "  --geometry WxH+X+Y  the window's size and place in screen pixels (default: the whole\n"
    "                      screen above Caromin's panel)\n"
    "  --ball-diameter N   ball diameter in pixels, 12 to 30 (default 21)\n"
    "  --seed N            the random rack to start from (R re-racks with the next seed)\n"
    "  --layout FILE       the balls from FILE, one 'number x y' a line (x, y in pixels from the\n"
    "                      left and top cushion edges; # starts a comment)\n"
    "  --antialiased       draw the balls anti-aliased at their exact, fractional centres,\n"
    "                      as games do (default: crisp discs of whole pixels)\n"
    "  --events            print every table event to standard output as one JSON line\n"
    "Click to strike the cue ball towards the pointer; right-click for the menu (re-rack,\n"
    "quit). The table never takes the keyboard from Caromin's panel; while it is given the\n"
    "keyboard focus, R or Space re-racks and Esc or Q quits.\n";

namespace {

/// Larger than any screen, small enough for the table's picture to fit in memory.
constexpr int kMaxWindowSide = 8192;
/// X11 window coordinates are 16-bit.
constexpr int kMaxWindowOffset = 32767;

// Parses all of `text` as a decimal Int within [lowest, highest]. from_chars takes no leading
// whitespace or '+', and a number too large for Int fails with result_out_of_range rather than
// wrapping.
template <typename Int>
std::optional<Int> wholeNumber(std::string_view text, Int lowest, Int highest) {
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, value);
  // stop != end rejects trailing text: "12px" parses 12 but stops at 'p', so it fails.
  if (text.empty() || status != std::errc() || stop != end) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

/// "WxH+X+Y", as X11 programs write a window's geometry, with the window's top left corner on
/// the screen (X11's "-X" for "from the right edge" is not taken).
std::optional<WindowRect> windowRect(std::string_view text) {
  // The fields are cut at the first 'x' and the next two '+' after it. For "1024x635+0+0", times =
  // 4, plusX = 8 and plusY = 10, giving "1024", "635", "0" and "0". Anything after the second '+'
  // belongs to Y, so "1x1+0+0+0" fails in wholeNumber.
  const size_t times = text.find('x');
  if (times == std::string_view::npos) return std::nullopt;
  const size_t plusX = text.find('+', times);
  if (plusX == std::string_view::npos) return std::nullopt;
  const size_t plusY = text.find('+', plusX + 1);
  if (plusY == std::string_view::npos) return std::nullopt;
  // Signed parsing accepts a '-', but every lower bound is 0 or 1, so negative sizes and offsets
  // fail the range check.
  const auto w = wholeNumber(text.substr(0, times), 1, kMaxWindowSide);
  const auto h = wholeNumber(text.substr(times + 1, plusX - times - 1), 1, kMaxWindowSide);
  const auto x = wholeNumber(text.substr(plusX + 1, plusY - plusX - 1), 0, kMaxWindowOffset);
  const auto y = wholeNumber(text.substr(plusY + 1), 0, kMaxWindowOffset);
  if (!w || !h || !x || !y) return std::nullopt;
  return WindowRect{*x, *y, *w, *h};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  TableOptions options;
  // A repeated option overwrites its earlier value. --help does not stop the walk, so a later bad
  // argument still returns an error.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--events") {
      options.events = true;
      continue;
    }
    if (name == "--antialiased") {
      options.ballStyle = BallStyle::Antialiased;
      continue;
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    const bool takesValue =
        name == "--geometry" || name == "--ball-diameter" || name == "--seed" || name == "--layout";
    if (!takesValue) return {std::nullopt, "unknown argument '" + console::shownText(name) + "'"};
    if (i + 1 == args.size()) return {std::nullopt, name + " needs a value"};
    // The next argument is always taken as the value, even one that looks like an option: "--seed
    // --events" fails as a bad seed.
    const std::string& value = args[++i];
    if (name == "--geometry") {
      options.geometry = windowRect(value);
      if (!options.geometry) {
        return {std::nullopt, "--geometry wants WxH+X+Y in pixels, W and H up to " +
                                  std::to_string(kMaxWindowSide) + " (e.g. 1024x635+0+0), not '" +
                                  console::shownText(value) + "'"};
      }
    } else if (name == "--ball-diameter") {
      const auto diameter = wholeNumber(value, kMinBallDiameter, kMaxBallDiameter);
      if (!diameter) {
        return {std::nullopt, "--ball-diameter wants a whole number of pixels from " +
                                  std::to_string(kMinBallDiameter) + " to " +
                                  std::to_string(kMaxBallDiameter) + ", not '" +
                                  console::shownText(value) + "'"};
      }
      options.ballDiameter = *diameter;
    } else if (name == "--seed") {
      // The template argument is spelled out because the bounds 0 (int) and max() (uint32_t)
      // differ in type and would not deduce a single Int.
      options.seed =
          wholeNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!options.seed) {
        return {std::nullopt, "--seed wants a whole number from 0 to 4294967295, not '" +
                                  console::shownText(value) + "'"};
      }
    } else {
      // Only --layout reaches here, since takesValue admits just four names; the path is not
      // opened or checked here.
      options.layoutPath = value;
    }
  }
  // Checked after the loop, so the conflict is found whichever of the two comes first.
  if (options.seed && options.layoutPath) {
    return {std::nullopt, "--seed and --layout exclude each other: a layout file is not random"};
  }
  return {options, {}};
}

}  // namespace practice::table
