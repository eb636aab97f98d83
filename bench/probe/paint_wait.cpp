// grab and paint-wait: what a region of the screen shows, and how long a program takes from
// its start until the region shows what it should.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "commands.h"
#include "screen_region.h"

namespace probe {

namespace {

std::optional<Region> parseRegion(const Args& args) {
  const auto x = toInt(args[0]), y = toInt(args[1]), w = toInt(args[2]), h = toInt(args[3]);
  if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return Region{*x, *y, *w, *h};
}

/// "#rrggbb" (the whole region that colour) or "@FILE" (a picture saved by grab).
std::optional<std::vector<std::uint32_t>> expectedPixels(const std::string& wanted,
                                                         const Region& region) {
  const auto count =
      static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height);
  if (wanted.size() == 7 && wanted[0] == '#') {
    const auto one = pixelsFromHex(wanted.substr(1));
    if (!one || one->size() != 1) return std::nullopt;
    return std::vector<std::uint32_t>(count, (*one)[0]);
  }
  if (wanted.size() > 1 && wanted[0] == '@') {
    std::ifstream in(wanted.substr(1));
    std::stringstream text;
    text << in.rdbuf();
    auto pixels = pixelsFromHex(text.str());
    if (!in || !pixels || pixels->size() != count) return std::nullopt;
    return pixels;
  }
  return std::nullopt;
}

}  // namespace

int grab(const Args& args) {
  const char* usage = "X Y W H";
  if (args.size() != 4) return usageError("grab", usage, "needs four numbers");
  const auto region = parseRegion(args);
  if (!region) return usageError("grab", usage, "bad region");
  const auto x = XClient::open();
  if (!x) return 1;
  const auto pixels = readRegion(*x, *region);
  if (pixels.empty()) {
    std::fprintf(stderr, "probe grab: the server did not give the region\n");
    return 1;
  }
  std::printf("%s\n", pixelsToHex(pixels).c_str());
  return 0;
}

int paintWait(const Args& args) {
  const char* usage = "X Y W H EXPECT TIMEOUT_MS LOG -- PROGRAM [ARGS...]";
  if (args.size() < 9 || args[7] != "--")
    return usageError("paint-wait", usage, "missing arguments");
  const auto region = parseRegion(args);
  if (!region) return usageError("paint-wait", usage, "bad region");
  const auto expected = expectedPixels(args[4], *region);
  if (!expected) return usageError("paint-wait", usage, "EXPECT is not #rrggbb or a fitting @FILE");
  const auto timeoutMs = toInt(args[5]);
  if (!timeoutMs || *timeoutMs <= 0) return usageError("paint-wait", usage, "bad timeout");
  const auto x = XClient::open();
  if (!x) return 1;

  std::vector<char*> argv;
  for (std::size_t i = 8; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);

  std::fflush(nullptr);
  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("probe paint-wait: fork");
    return 1;
  }
  if (pid == 0) {
    // The program's output goes to LOG: it must not hold the probe's output open, which the
    // caller reads to its end.
    const int log = open(args[6].c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0 || dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) _exit(126);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    execvp(argv[0], argv.data());
    std::perror("probe paint-wait: exec");
    _exit(127);
  }
  // Polls the region every half millisecond; the time is taken when the read that shows the
  // expected pixels has come back.
  while (true) {
    const std::vector<std::uint32_t> pixels = readRegion(*x, *region);
    const double seen = nowMs();
    if (pixels == *expected) {
      // The program goes on running; the caller ends it.
      std::printf("%d %.2f\n", static_cast<int>(pid), seen - start);
      return 0;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "probe paint-wait: the program ended before painting (status %d)\n",
                   status);
      return 1;
    }
    if (seen - start > *timeoutMs) {
      std::fprintf(stderr, "probe paint-wait: nothing painted within %d ms\n", *timeoutMs);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return 1;
    }
    sleepMs(0.5);
  }
}

}  // namespace probe
