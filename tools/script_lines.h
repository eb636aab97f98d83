#pragma once
/// Reads a script a line at a time, never holding more than one line of bounded length: a
/// file without line breaks (a device, a binary) ends the run instead of filling the memory.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace caromin {

class ScriptLines {
 public:
  /// Far beyond any real script line: the longest text a field takes is a few dozen bytes.
  static constexpr std::size_t kLongestLine = 4096;

  enum class Result { Line, TooLong, End };

  explicit ScriptLines(std::istream& in) : in_(in) {}

  /// The next line without its line break (a carriage return before it goes too). TooLong
  /// leaves the line's first kLongestLine bytes in `line`; End comes after the last line.
  Result next(std::string& line);

  /// Whether the next line is already read into memory, so that reading it cannot wait.
  bool moreAtHand();

 private:
  std::istream& in_;
};

}  // namespace caromin
