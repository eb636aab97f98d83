#pragma once
/// The command line's choice of language: `--language zh` or `--language en` (also
/// `--language=en`); without it the user's locale decides.
#include <optional>

#include "platform/language.h"

namespace caromin {

/// Takes the language option out of argv (so that no other reader sees it) and returns the
/// language to speak; nothing, after a message on standard error, when its value is missing
/// or is neither zh nor en.
std::optional<Language> takeLanguageOption(int& argc, char** argv);

}  // namespace caromin
