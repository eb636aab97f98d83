#pragma once
/// Where --events writes: standard output, without ever making the table wait. Lines go into a
/// bounded EventQueue and are written as the output takes them; a pipe or a socket is made
/// non-blocking and written again when the event loop says it has room. Lines that find the
/// queue full are dropped and counted, and standard error says so.
#include <QSocketNotifier>
#include <chrono>
#include <memory>
#include <string>

#include "practice/table/event_queue.h"

namespace practice::table {

class EventOutput {
 public:
  explicit EventOutput(int fd, std::size_t capacity = kEventBufferBytes);
  ~EventOutput();
  EventOutput(const EventOutput&) = delete;
  EventOutput& operator=(const EventOutput&) = delete;

  /// Sends one event line.
  void write(const std::string& line);
  /// At the end: writes what is waiting for at most `wait`, says on standard error how many
  /// lines were dropped, if any. True when every line was written.
  bool finish(std::chrono::milliseconds wait);

 private:
  /// Writes as much as the output takes now; waits for room through the notifier.
  void writeWaiting();
  void fail(int error);

  int fd_;
  int originalFlags_ = -1;  ///< the descriptor's flags, when this made it non-blocking
  EventQueue queue_;
  std::unique_ptr<QSocketNotifier> room_;
  bool failed_ = false;
  bool toldOfDrops_ = false;
};

}  // namespace practice::table
