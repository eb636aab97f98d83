#include "practice/table/event_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace practice::table {

EventOutput::EventOutput(int fd, std::size_t capacity) : fd_(fd), queue_(capacity) {
  // A pipe or a socket whose reader stops would block the table in its write. Only those are
  // made non-blocking: the flag belongs to the open file, which a terminal shares with the
  // shell that started the table. (A file or a terminal takes what it is given.)
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags != -1 && (flags & O_NONBLOCK) == 0 &&
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0) {
      originalFlags_ = flags;
    }
  }
  room_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
  room_->setEnabled(false);
  QObject::connect(room_.get(), &QSocketNotifier::activated, [this] { writeWaiting(); });
}

EventOutput::~EventOutput() {
  room_.reset();
  if (originalFlags_ != -1) ::fcntl(fd_, F_SETFL, originalFlags_);
}

void EventOutput::write(const std::string& line) {
  if (failed_) return;
  if (!queue_.push(line) && !toldOfDrops_) {
    toldOfDrops_ = true;
    std::fprintf(stderr,
                 "caromin-table: --events: standard output takes no more (is anyone reading?); "
                 "events are dropped until it does\n");
  }
  writeWaiting();
}

void EventOutput::writeWaiting() {
  while (!failed_ && !queue_.empty()) {
    // Up to PIPE_BUF bytes of whole lines: a pipe takes them all or none, so that a reader
    // never gets half a line.
    const std::string_view piece = queue_.nextPiece(PIPE_BUF);
    const ssize_t written = ::write(fd_, piece.data(), piece.size());
    if (written >= 0) {
      queue_.consume(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    fail(errno);
  }
  room_->setEnabled(!failed_ && !queue_.empty());
}

void EventOutput::fail(int error) {
  failed_ = true;
  std::fprintf(stderr,
               "caromin-table: --events: cannot write to standard output (%s); the events that "
               "follow are lost\n",
               std::strerror(error));
}

bool EventOutput::finish(std::chrono::milliseconds wait) {
  room_->setEnabled(false);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!failed_ && !queue_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd room{fd_, POLLOUT, 0};
    if (::poll(&room, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    writeWaiting();
    room_->setEnabled(false);
  }
  const std::size_t lost = queue_.dropped() + (failed_ ? 0 : queue_.linesWaiting());
  if (lost > 0) {
    std::fprintf(stderr,
                 "caromin-table: --events: %zu event line(s) were dropped: standard output did "
                 "not take them\n",
                 lost);
  }
  return !failed_ && lost == 0;
}

}  // namespace practice::table
