/*
 * Holds event lines in one string with a read offset: push() appends a line and its line feed
 * while they fit the capacity, nextPiece() offers bytes from the offset, and consume() moves it
 * on. Bytes already written are cut off only when an append would otherwise make the string grow.
 */
#include "practice/table/event_queue.h"

#include <algorithm>

namespace practice::table {

EventQueue::EventQueue(std::size_t capacity) : capacity_(capacity) {}

bool EventQueue::push(std::string_view line) {
  // The +1 counts the line feed: with a capacity of 10 and 4 bytes waiting, a 6-byte line needs 7
  // bytes and is dropped.
  if (line.size() + 1 > capacity_ - bytesWaiting()) {
    ++dropped_;
    return false;
  }
  // The written bytes go before the buffer would grow past what it already holds.
  if (start_ > 0 && buffer_.size() + line.size() + 1 > buffer_.capacity()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(line);
  buffer_ += '\n';
  return true;
}

std::string_view EventQueue::nextPiece(std::size_t most) const {
  const std::string_view waiting = std::string_view(buffer_).substr(start_);
  if (waiting.size() <= most) return waiting;
  const std::size_t lastEnd = waiting.rfind('\n', most - 1);
  return waiting.substr(0, lastEnd == std::string_view::npos ? most : lastEnd + 1);
}

void EventQueue::consume(std::size_t count) {
  start_ += std::min(count, bytesWaiting());
  if (empty()) {
    buffer_.clear();
    start_ = 0;
  }
}

std::size_t EventQueue::linesWaiting() const {
  return static_cast<std::size_t>(
      std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), buffer_.end(), '\n'));
}

}  // namespace practice::table
