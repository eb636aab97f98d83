// caromin-script: replays a script of pointer moves, keys, clicks and waits against Caromin's
// windows on a fake desktop with a virtual clock, so that any shot can be reproduced exactly.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "console/shown_text.h"
#include "console/standard_streams.h"
#include "tools/script_runner.h"

namespace {

int refuse(const std::string& message) {
  std::cerr << "caromin-script: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  console::takeStandardStreams();
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "usage: caromin-script [SCRIPT]   (reads standard input without SCRIPT)\n";
    return 2;
  }
  if (argc == 2) {
    const std::string shown = console::shownText(argv[1], 80);
    // Only a regular file has an end: a directory reads as nothing at all, a device or a FIFO
    // may never end or block the opening for ever.
    std::error_code error;
    const auto status = std::filesystem::status(argv[1], error);
    if (error) return refuse("cannot read " + shown + " (" + error.message() + ")");
    if (status.type() != std::filesystem::file_type::regular)
      return refuse(shown + " is not a regular file");
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) return refuse("cannot read " + shown);
    return caromin::runScript(file, std::cout, std::cerr);
  }
  // Standard input may be a pipe or a terminal; a directory there reads as an empty script.
  struct stat input {};
  if (fstat(fileno(stdin), &input) == 0 && S_ISDIR(input.st_mode))
    return refuse("cannot read standard input: it is a directory");
  return caromin::runScript(std::cin, std::cout, std::cerr);
}
