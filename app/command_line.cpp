/*
 * Turns the arguments after the program's name into a CommandLine that says whether to run, print
 * help, print the version or refuse, and supplies the texts printed for help and version.
 * readCommandLine reads the arguments in one pass. A language option may come as its own argument
 * or after "=", and either form is checked by parseLanguageName. The first argument it cannot use
 * stops the reading, with a problem that quotes that argument through shownText. A later language
 * option replaces an earlier one.
 */
#include "app/command_line.h"

#include <string_view>
#include <utility>

#include "caromin_version.h"
#include "console/shown_text.h"

namespace caromin {

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // Returns the whole line so that each caller can return it at once; a language read before the
  // refusal stays in it.
  const auto refuse = [&line](std::string problem) {
    line.action = CommandLine::Action::Refuse;
    line.problem = std::move(problem);
    return line;
  };
  constexpr std::string_view kLanguage = "--language";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::optional<std::string_view> language;
    if (argument == kLanguage) {
      // A trailing "--language" has no value to take.
      if (i + 1 == arguments.size()) return refuse("--language takes zh or en");
      // The ++i consumes the value, so the loop does not read it as an option: {"--language",
      // "en"} sets English and ends the loop.
      language = arguments[++i];
    } else if (argument.starts_with(std::string(kLanguage) + "=")) {
      // Skips the name and the "=": "--language=en" gives "en", and "--language=" passes on an
      // empty value.
      language = std::string_view(argument).substr(kLanguage.size() + 1);
    }
    if (language) {
      // Only a starting value; it is stored only when parsing succeeds.
      Language chosen = Language::Chinese;
      if (!parseLanguageName(*language, chosen))
        return refuse("--language takes zh or en, not '" + console::shownText(*language) + "'");
      line.language = chosen;
    } else if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (argument == "--version" || argument == "-v") {
      // --help wins over --version, whichever comes first.
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else {
      // Anything else refuses, including a bare "en" given without the option.
      return refuse("unknown option '" + console::shownText(argument) + "' (try --help)");
    }
  }
  return line;
}

std::string helpText(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]\n"
         "Caromin, an aiming assistant for online pool: calibrate the table once by pointing,\n"
         "then hover over the balls and type a shot; the pointer glides to the aim point.\n"
         "\n"
         "  -h, --help            print this help and exit\n"
         "  -v, --version         print the version and exit\n"
         "      --language zh|en  speak Chinese or English (default: the locale's language,\n"
         "                        Chinese for zh*, English otherwise)\n"
         "\n"
         "Caromin needs an X11 desktop (on Wayland it runs through XWayland). Without one, try\n"
         "it on a virtual screen: xvfb-run -s '-screen 0 1024x768x24' " +
         program +
         "\n"
         "Saved calibrations live in DataFiles/ beside the program when that folder is\n"
         "writable, otherwise in $XDG_DATA_HOME/caromin/ (~/.local/share/caromin/).\n";
}

std::string versionText() {
  return std::string("Caromin ") + kCarominVersion + "\n";
}

}  // namespace caromin
