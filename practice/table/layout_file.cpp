/*
 * Turns the text of a layout file into LayoutEntry values. readLayoutFile() accepts only a regular
 * file, reads it up to a size limit and passes the text to parseLayout(), adding the file's name
 * in front of any error. parseLayout() cuts each line at '#', splits it into words and checks the
 * ball number, the coordinates and repeats, stopping at the first bad line. Every failure returns
 * std::nullopt with the reason in `error`.
 */
#include "practice/table/layout_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "console/shown_text.h"

namespace practice::table {

namespace {

// Spaces, tabs and carriage returns all separate words, so a file with CR LF line ends reads the
// same; runs of separators give no empty words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> found;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) found.push_back(line.substr(start, i - start));
  }
  return found;
}

std::optional<double> finiteNumber(std::string_view word) {
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, status] = std::from_chars(word.data(), end, value);
  // from_chars must use up the whole word, so "12px" fails, and "inf" or "nan" fail the finiteness
  // test.
  if (status != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> ballNumber(std::string_view word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, status] = std::from_chars(word.data(), end, value);
  // from_chars takes no sign but '-', so "+3" fails, while "007" reads as 7; "-1" parses but is
  // out of range.
  if (status != std::errc() || stop != end || value < 0 || value > kHighestBallNumber) {
    return std::nullopt;
  }
  return value;
}

/// A field as a message may quote it: control and non-ASCII bytes become '?'.
std::string quoted(std::string_view field) {
  // At most 40 bytes are shown, and a longer field ends in "..." inside the quotes.
  std::string shown(field.substr(0, 40));
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return "'" + shown + (field.size() > 40 ? "...'" : "'");
}

/// As much of a file's name as a message shows.
constexpr size_t kShownPathBytes = 120;

/// Longer than any real layout; keeps a huge file from being read at all.
constexpr size_t kMaxLayoutBytes = 1 << 20;

}  // namespace

std::optional<std::vector<LayoutEntry>> parseLayout(std::string_view text, std::string& error) {
  std::vector<LayoutEntry> entries;
  // lineOf holds, for each ball number, the line that placed it; 0 can mean "not yet", because
  // line numbers start at 1.
  std::array<int, kHighestBallNumber + 1> lineOf{};  // 0: not placed yet
  int lineNumber = 0;
  size_t start = 0;
  // Using <= reads the text after the last line feed as a final line too; for a text ending in
  // '\n' that line is empty and is skipped. An empty text gives one empty line and then the
  // missing cue ball error.
  while (start <= text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view line = text.substr(start, end - start);
    // Without a line feed, end + 1 is text.size() + 1, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const auto fields = words(line);
    if (fields.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (fields.size() != 3) {
      error = where + "expected 'number x y', found " + std::to_string(fields.size()) +
              (fields.size() == 1 ? " field" : " fields");
      return std::nullopt;
    }
    const auto number = ballNumber(fields[0]);
    if (!number) {
      error = where + "the ball number must be 0 (the cue ball) to " +
              std::to_string(kHighestBallNumber) + ", not " + quoted(fields[0]);
      return std::nullopt;
    }
    const auto x = finiteNumber(fields[1]);
    const auto y = finiteNumber(fields[2]);
    if (!x || !y) {
      error = where + "x and y must be numbers of pixels, not " + quoted(fields[1]) + " " +
              quoted(fields[2]);
      return std::nullopt;
    }
    // A repeated number names the line that placed the ball first.
    if (lineOf[*number] != 0) {
      error = where + "ball " + std::to_string(*number) + " is already placed on line " +
              std::to_string(lineOf[*number]);
      return std::nullopt;
    }
    lineOf[*number] = lineNumber;
    entries.push_back({*number, *x, *y, lineNumber});
  }
  // Only a missing cue ball fails here; object balls may all be absent.
  if (lineOf[0] == 0) {
    error = "no cue ball: a line '0 x y' places it";
    return std::nullopt;
  }
  return entries;
}

std::optional<std::vector<LayoutEntry>> readLayoutFile(const std::string& path,
                                                       std::string& error) {
  const std::string name = "layout " + console::shownText(path, kShownPathBytes) + ": ";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = name + "cannot be opened (" + std::generic_category().message(errno) + ")";
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    error = name + "is a directory, not a file";
    return std::nullopt;
  }
  // A FIFO would block the opening until a writer comes, a device may never end: only a
  // regular file is a layout. Opened without blocking, and looked at again once open, in
  // case the name was given to something else in between.
  const std::string notRegular = name + "is not a regular file";
  if (!S_ISREG(info.st_mode)) {
    error = notRegular;
    return std::nullopt;
  }
  // O_NONBLOCK keeps the open from waiting if a FIFO took the name after the stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = name + "cannot be opened (" + std::generic_category().message(errno) + ")";
    return std::nullopt;
  }
  std::string text;
  bool readFailed = false;
  // The open descriptor is checked again, so a name swapped between stat and open is still
  // refused.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) {
    char chunk[65536];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) readFailed = true;
      if (got <= 0) break;
      text.append(chunk, static_cast<size_t>(got));
      // Reading stops once the text is past the limit, so at most the limit plus one chunk is
      // held; the check below turns that into an error.
      if (text.size() > kMaxLayoutBytes) break;
    }
  }
  ::close(fd);
  if (!regular) {
    error = notRegular;
    return std::nullopt;
  }
  if (readFailed) {
    error = name + "cannot be read";
    return std::nullopt;
  }
  if (text.size() > kMaxLayoutBytes) {
    error = name + "longer than " + std::to_string(kMaxLayoutBytes) + " bytes: not a layout";
    return std::nullopt;
  }
  auto entries = parseLayout(text, error);
  // parseLayout's message names only the line, so the file's name goes in front.
  if (!entries) error = name + error;
  return entries;
}

}  // namespace practice::table
