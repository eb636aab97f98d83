#pragma once
/// The probe's subcommands. Each takes the arguments after its name, prints its result on
/// standard output and returns the process exit status.
#include <optional>
#include <string>
#include <vector>

namespace probe {

using Args = std::vector<std::string>;

int grab(const Args& args);
int paintWait(const Args& args);
int keyLatency(const Args& args);
int shot(const Args& args);
int moveSteady(const Args& args);

/// A whole decimal number, or nullopt.
std::optional<int> toInt(const std::string& text);
/// Prints "probe: MESSAGE" and the usage line of COMMAND; returns 2.
int usageError(const char* command, const char* usage, const std::string& message);

}  // namespace probe
