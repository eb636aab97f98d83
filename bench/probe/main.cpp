// bench-probe: watches and drives the X server from outside the program under test. It types
// keys and moves the pointer through XTest and sees the pointer move through XQueryPointer and
// the screen change through XGetImage, with timestamps from the monotonic clock.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

void usage() {
  std::fputs(
      "usage: bench-probe COMMAND ARGS...\n"
      "  grab X Y W H                   the region's pixels as hex (rrggbb each)\n"
      "  paint-wait X Y W H EXPECT TIMEOUT_MS LOG -- PROGRAM [ARGS...]\n"
      "                                 starts PROGRAM (output to LOG), prints 'PID MS' once\n"
      "                                 the region shows EXPECT (#rrggbb, or @FILE from grab)\n"
      "  key-latency KEY[+ctrl] DX DY COUNT X Y\n"
      "                                 COUNT presses of KEY with the pointer first put at\n"
      "                                 (X,Y); prints each time in ms until it moved by (DX,DY)\n"
      "  shot KEY X Y                   with the pointer at (X,Y), types KEY (the completing\n"
      "                                 digit) and follows the glide and the hold that follow\n"
      "  move-steady SECONDS RATE X0 Y0 X1 Y1\n"
      "                                 sweeps the pointer across the rectangle, RATE moves/s\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  const probe::Args args(argv + 2, argv + argc);
  const char* command = argv[1];
  if (std::strcmp(command, "grab") == 0) return probe::grab(args);
  if (std::strcmp(command, "paint-wait") == 0) return probe::paintWait(args);
  if (std::strcmp(command, "key-latency") == 0) return probe::keyLatency(args);
  if (std::strcmp(command, "shot") == 0) return probe::shot(args);
  if (std::strcmp(command, "move-steady") == 0) return probe::moveSteady(args);
  usage();
  return 2;
}
