// Stores the records of the write sequence in the data file under a program directory, one
// after the other, until it is killed. It tells its progress on standard output, one line per
// step, written straight to the pipe so that a line seen is a step taken:
//   ready           the program is running and about to write
//   begin N         write N is about to start
//   done N          write N returned successfully
//   error N TEXT    write N failed; the program stops
//
// Usage: slot_writer PROGRAM_DIRECTORY FIRST_INDEX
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

int main(int argc, char** argv) {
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
      std::string text = caromin::utf16ToUtf8(error->message);
      for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
      }
      say("error " + std::to_string(index) + " " + text);
      return 1;
    }
    say("done " + std::to_string(index));
  }
  return 0;
}
