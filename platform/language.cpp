/*
 * Maps locale variables, a Windows language id or a command-line name to one of two languages,
 * with English wherever nothing says Chinese.
 */
#include "platform/language.h"

#include <cstdlib>

namespace caromin {

Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // LC_ALL comes first, then LC_MESSAGES, then LANG. An unset or empty variable passes on to the
  // next, and only the first set one decides, so LC_ALL="C" with LANG="zh_CN" gives English.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("zh") ? Language::Chinese : Language::English;
  }
  return Language::English;
}

Language languageOfEnvironment() {
  return languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language languageOfWindowsLanguageId(unsigned short languageId) {
  // The primary language is the low ten bits; LANG_CHINESE is 0x04.
  constexpr unsigned short kPrimaryMask = 0x3FF;
  constexpr unsigned short kChinese = 0x04;
  return (languageId & kPrimaryMask) == kChinese ? Language::Chinese : Language::English;
}

bool parseLanguageName(std::string_view name, Language& language) {
  if (name == "zh") {
    language = Language::Chinese;
    return true;
  }
  if (name == "en") {
    language = Language::English;
    return true;
  }
  return false;
}

}  // namespace caromin
