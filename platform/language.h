#pragma once
/// The language the program's windows speak, and how it is chosen from the user's locale.
#include <string_view>

namespace caromin {

enum class Language { Chinese, English };

/// The language of a POSIX locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and
/// not empty decides, as it does for every program; Chinese for "zh…", English otherwise
/// (English too when none is set). A null pointer is a variable that is not set.
Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// The language of the process's environment (LC_ALL, LC_MESSAGES, LANG).
Language languageOfEnvironment();

/// The language of a Windows language id (a LANGID): Chinese for every Chinese variant.
Language languageOfWindowsLanguageId(unsigned short languageId);

/// Reads "zh" or "en", as the command line names them; false for any other name.
bool parseLanguageName(std::string_view name, Language& language);

}  // namespace caromin
