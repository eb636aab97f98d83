#pragma once
/// Caromin's command line: the options it takes, read in one place so that a new option is one
/// more entry here. Plain C++, so that it is read before Qt starts (Qt aborts without a display).
#include <optional>
#include <string>
#include <vector>

#include "platform/language.h"

namespace caromin {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  /// For Refuse: the one line that says what was wrong, with the argument quoted in it escaped
  /// (a terminal would act on its control characters).
  std::string problem;
  /// `--language zh|en` (also `--language=en`); without it the user's locale decides.
  std::optional<Language> language;
};

/// Reads the arguments after the program's name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

/// The text `--help` prints; `program` is the name it was started by.
std::string helpText(const std::string& program);

/// What `--version` prints.
std::string versionText();

}  // namespace caromin
