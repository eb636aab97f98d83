#pragma once
/// The table's event lines on their way to standard output: held while the reader is slow, up
/// to a fixed number of bytes. A line that does not fit is dropped whole and counted, so that
/// the reader only ever gets whole lines, in order, and the table never waits for it.
#include <cstddef>
#include <string>
#include <string_view>

namespace practice::table {

/// What --events holds at most before it drops lines: a thousand re-racks' worth.
constexpr std::size_t kEventBufferBytes = 1 << 20;

class EventQueue {
 public:
  explicit EventQueue(std::size_t capacity = kEventBufferBytes);

  /// Adds `line` and its line feed; false, and counted as dropped, when it does not fit.
  bool push(std::string_view line);
  /// The next bytes to write, at most `most` of them: whole lines when one or more fit in
  /// `most` (a pipe takes a write of up to PIPE_BUF bytes whole or not at all), else the first
  /// `most` bytes of the next line. Empty when nothing is waiting.
  std::string_view nextPiece(std::size_t most) const;
  /// The first `count` bytes of nextPiece() have been written.
  void consume(std::size_t count);

  bool empty() const { return start_ == buffer_.size(); }
  /// Bytes waiting: never more than the capacity.
  std::size_t bytesWaiting() const { return buffer_.size() - start_; }
  /// Lines not yet written to their end.
  std::size_t linesWaiting() const;
  /// Lines dropped so far.
  std::size_t dropped() const { return dropped_; }

 private:
  std::size_t capacity_;
  std::string buffer_;
  std::size_t start_ = 0;  ///< buffer_'s bytes before this one are written
  std::size_t dropped_ = 0;
};

}  // namespace practice::table
