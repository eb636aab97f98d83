#pragma once
/// The standard streams of Caromin's programs, the practice table and the scripted driver: kept
/// taken from the start, and their output checked at the end, so that nothing is lost unseen.
#include <string>

namespace console {

/// Makes sure descriptors 0, 1 and 2 are open; called first thing in main, before anything
/// opens a file. A program started with one of them closed would be given that number for the
/// next file it opens (its X connection, a data file), and what it prints would go there. A
/// closed one is taken by /dev/null opened the other way round (standard input for writing,
/// the outputs for reading), as the C library does for privileged programs: reading or writing
/// it fails as it would have on the closed descriptor, so that lost output is still noticed.
/// Ends the program with status 127 when /dev/null cannot be opened. Does nothing on Windows,
/// whose handles are no small numbers handed out again.
void takeStandardStreams();

/// Flushes standard output, C's and C++'s. False when anything written there was lost (a closed
/// output, a full disk, a reader gone), with what went wrong in `why`.
bool flushStandardOutput(std::string& why);

}  // namespace console
