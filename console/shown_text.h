#pragma once
/// Text as an error message shows it (a script's line, an argument, a file's name): on one
/// line, readable on any terminal, short.
#include <cstddef>
#include <string>
#include <string_view>

namespace console {

/// `text` with every byte a terminal would act on or could not show written as an escape: \t,
/// \n, \r, \\ and \xNN for other control characters, C1 controls, invalid UTF-8 and the
/// direction overrides that would reorder the rest of the line. Printable characters, Chinese
/// among them, stay as they are. Cut once it has reached `limit` bytes; "..." marks the cut.
std::string shownText(std::string_view text, std::size_t limit = 40);

/// A Windows path as a message shows it: as shownText, but each backslash stays one backslash,
/// the way Windows writes its folders.
std::string shownWindowsPath(std::string_view path, std::size_t limit = 60);

}  // namespace console
