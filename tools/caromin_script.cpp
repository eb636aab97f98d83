// caromin-script: replays a script of pointer moves, keys, clicks and waits against Caromin's
// windows on a fake desktop with a virtual clock, so that any shot can be reproduced exactly.
#include <fstream>
#include <iostream>

#include "tools/script_runner.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "usage: caromin-script [SCRIPT]   (reads standard input without SCRIPT)\n";
    return 2;
  }
  if (argc == 2) {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "caromin-script: cannot read " << argv[1] << "\n";
      return 2;
    }
    return caromin::runScript(file, std::cout, std::cerr);
  }
  return caromin::runScript(std::cin, std::cout, std::cerr);
}
