/*
 * Removes the language option from argv in place, moving the other arguments down, and returns the
 * chosen language, starting from the environment's.
 */
#include "app/language_option.h"

#include <cstdio>
#include <string_view>

namespace caromin {

std::optional<Language> takeLanguageOption(int& argc, char** argv) {
  constexpr std::string_view kOption = "--language";
  Language language = languageOfEnvironment();
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    if (arg == kOption) {
      // With no following argument the value is empty and goes on to parseLanguageName.
      value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    } else if (arg.starts_with(kOption) && arg.size() > kOption.size() &&
               arg[kOption.size()] == '=') {
      value = arg.substr(kOption.size() + 1);
    }
    if (!value) {
      // The index kept trails i: {prog, --language, en, -x} leaves {prog, -x}.
      argv[kept++] = argv[i];
      continue;
    }
    // Parsing writes into language, so a later option overrides an earlier one.
    if (!parseLanguageName(*value, language)) {
      std::fprintf(stderr, "caromin: --language takes zh or en, not \"%.*s\"\n",
                   static_cast<int>(value->size()), value->data());
      return std::nullopt;
    }
  }
  argc = kept;
  // Keeps argv null-terminated at its new argc.
  argv[kept] = nullptr;
  return language;
}

}  // namespace caromin
