#pragma once
/// Replays a script of user actions against the real window models on the fake desktop and
/// prints what the program does, one line per event, prefixed by the virtual time in ms.
#include <iosfwd>

namespace caromin {

/// Runs the script read from `in`; events go to `out`, errors to `err`. Returns the exit
/// status: 0 when the whole script ran, 2 on a bad line (named by its number) or without a
/// working folder, 1 when the transcript could not be written to `out`.
int runScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace caromin
