/*
 * Pulls characters straight from the stream's buffer, so a last line without a line feed still
 * counts, and no more than kLongestLine bytes are ever held.
 */
#include "tools/script_lines.h"

#include <istream>
#include <streambuf>

namespace caromin {

ScriptLines::Result ScriptLines::next(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      if (!any) return Result::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    // 4096 bytes followed by a line feed still make a Line.
    if (line.size() == kLongestLine) return Result::TooLong;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Result::Line;
}

bool ScriptLines::moreAtHand() {
  return in_.rdbuf()->in_avail() > 0;
}

}  // namespace caromin
