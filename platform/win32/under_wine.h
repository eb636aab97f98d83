#pragma once
/// Whether the program runs under wine (on Linux) rather than on Windows: a few system
/// services behave differently there.
namespace caromin {

bool runningUnderWine();

}  // namespace caromin
