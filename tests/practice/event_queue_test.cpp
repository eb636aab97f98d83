// The queue of --events lines: bounded, whole lines in order, drops counted, and pieces that a
// pipe takes whole.
#include "practice/table/event_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace practice::table {
namespace {

/// Writes everything waiting, `most` bytes at a time at most, the way the output does.
std::string drain(EventQueue& queue, std::size_t most) {
  std::string out;
  while (!queue.empty()) {
    const std::string_view piece = queue.nextPiece(most);
    EXPECT_FALSE(piece.empty());
    EXPECT_LE(piece.size(), most);
    out += piece;
    queue.consume(piece.size());
  }
  return out;
}

TEST(EventQueueTest, LinesComeOutWholeAndInOrder) {
  EventQueue queue(100);
  EXPECT_TRUE(queue.empty());
  EXPECT_TRUE(queue.push("first"));
  EXPECT_TRUE(queue.push("second"));
  EXPECT_EQ(queue.linesWaiting(), 2u);
  // A piece ends at a line's end where one fits.
  EXPECT_EQ(queue.nextPiece(100), "first\nsecond\n");
  EXPECT_EQ(queue.nextPiece(12), "first\n");
  EXPECT_EQ(queue.nextPiece(6), "first\n");
  // A line longer than the piece comes in parts.
  EXPECT_EQ(queue.nextPiece(3), "fir");
  queue.consume(3);
  EXPECT_EQ(queue.linesWaiting(), 2u);
  EXPECT_EQ(queue.nextPiece(100), "st\nsecond\n");
  EXPECT_TRUE(queue.push("third"));
  EXPECT_EQ(drain(queue, 4), "st\nsecond\nthird\n");
  EXPECT_EQ(queue.linesWaiting(), 0u);
  EXPECT_EQ(queue.dropped(), 0u);
}

TEST(EventQueueTest, ALineThatDoesNotFitIsDroppedWholeAndCounted) {
  EventQueue queue(16);
  EXPECT_TRUE(queue.push("0123456"));  // 8 bytes
  EXPECT_TRUE(queue.push("abcdef"));   // 7 bytes: 15
  EXPECT_FALSE(queue.push("x"));       // 2 more would be 17
  EXPECT_FALSE(queue.push("0123456789abcdefg"));
  EXPECT_EQ(queue.dropped(), 2u);
  EXPECT_EQ(queue.bytesWaiting(), 15u);
  // Once the output has taken a line there is room again.
  queue.consume(queue.nextPiece(8).size());
  EXPECT_TRUE(queue.push("x"));
  EXPECT_EQ(drain(queue, 16), "abcdef\nx\n");
  EXPECT_EQ(queue.dropped(), 2u);
  // The whole capacity may be used by one line.
  EXPECT_TRUE(queue.push("0123456789abcde"));
  EXPECT_EQ(queue.bytesWaiting(), 16u);
}

TEST(EventQueueTest, ASlowReaderCostsNoMoreThanTheCapacityAndGetsWholeLines) {
  EventQueue queue(4096);
  std::string written;
  std::size_t kept = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string line = std::to_string(i) + std::string(100, 'e');
    if (queue.push(line)) ++kept;
    // Now and then the output takes a little, as a slow reader's pipe does.
    if (i % 7 == 0) {
      const std::string_view piece = queue.nextPiece(50);
      written += piece;
      queue.consume(piece.size());
    }
    ASSERT_LE(queue.bytesWaiting(), 4096u);
  }
  EXPECT_EQ(kept + queue.dropped(), 10000u);
  EXPECT_GT(queue.dropped(), 0u);
  written += drain(queue, 4096);
  // Every line that was kept arrives whole, in order; the dropped ones not at all.
  std::size_t lines = 0;
  int last = -1;
  for (std::size_t at = 0; at < written.size();) {
    const std::size_t end = written.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "a torn last line";
    const std::string line = written.substr(at, end - at);
    const int number = std::stoi(line);
    EXPECT_GT(number, last);
    EXPECT_EQ(line, std::to_string(number) + std::string(100, 'e'));
    last = number;
    ++lines;
    at = end + 1;
  }
  EXPECT_EQ(lines, kept);
}

}  // namespace
}  // namespace practice::table
