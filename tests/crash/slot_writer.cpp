// Stores the records of the write sequence in the data file under a program directory, one
// after the other, until it is killed. It tells its progress on standard output, one line per
// step, written straight to the pipe so that a line seen is a step taken:
//   ready           the program is running and about to write
//   begin N         write N is about to start
//   done N          write N returned successfully
//   error N TEXT    write N failed; the program stops
//
// Usage: slot_writer PROGRAM_DIRECTORY FIRST_INDEX
//
// A second form stores a few given slots once each, as a user saving them one after the
// other, when a byte arrives on standard input (so that two writers can be set off at the
// same moment), telling "ready", then "done SLOT" or "error SLOT TEXT" for each:
//   slot_writer PROGRAM_DIRECTORY --slots ROUND SLOT...
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fake/fake_desktop.h"
#include "platform/text.h"
#include "settings/data_file.h"
#include "write_sequence.h"

namespace {

void say(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::_Exit(3);  // nobody listens any more
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

/// One line for the failed write of `what`, its message on the same line.
void sayError(const std::string& what, const std::u16string& message) {
  std::string text = caromin::utf16ToUtf8(message);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  say("error " + what + " " + text);
}

int storeSlots(const caromin::DataFile& file, std::uint64_t round, char** slots, int count) {
  say("ready");
  char start = 0;
  ssize_t n;
  while ((n = ::read(STDIN_FILENO, &start, 1)) < 0 && errno == EINTR) {
  }
  if (n != 1) return 3;
  for (int i = 0; i < count; ++i) {
    const int slot = std::atoi(slots[i]);
    if (const auto error = file.writeRecord(caromin::crash::roundRecord(round, slot))) {
      sayError(slots[i], error->message);
      return 1;
    }
    say(std::string("done ") + slots[i]);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[2]) == "--slots") {
    caromin::FakeDesktop desktop{std::filesystem::path(argv[1])};
    const caromin::DataFile file(desktop);
    return storeSlots(file, std::strtoull(argv[3], nullptr, 10), argv + 4, argc - 4);
  }
  if (argc != 3) {
    say("error 0 usage: slot_writer PROGRAM_DIRECTORY FIRST_INDEX");
    return 2;
  }
  caromin::FakeDesktop desktop{std::filesystem::path(argv[1])};
  const caromin::DataFile file(desktop);
  const std::uint64_t first = std::strtoull(argv[2], nullptr, 10);

  say("ready");
  // Bounded, so that a writer whose reader has gone cannot run on for ever.
  for (std::uint64_t index = first; index < first + 1000000; ++index) {
    say("begin " + std::to_string(index));
    if (const auto error = file.writeRecord(caromin::crash::recordAt(index))) {
      sayError(std::to_string(index), error->message);
      return 1;
    }
    say("done " + std::to_string(index));
  }
  return 0;
}
