/*
 * Argument helpers for the probe's subcommands: toInt parses a whole decimal number, and
 * usageError reports a bad call on standard error and returns exit status 2.
 */
#include <cstdio>
#include <cstdlib>

#include "commands.h"

namespace probe {

std::optional<int> toInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Trailing text such as "12x" leaves end short of the terminator and is refused; the bound of a
  // billion keeps the value within int.
  if (*end != '\0' || value < -1000000000L || value > 1000000000L) return std::nullopt;
  return static_cast<int>(value);
}

int usageError(const char* command, const char* usage, const std::string& message) {
  std::fprintf(stderr, "probe %s: %s\nusage: bench-probe %s %s\n", command, message.c_str(),
               command, usage);
  return 2;
}

}  // namespace probe
