#pragma once
/// Script text as an error message shows it: on one line, readable on any terminal, short.
#include <cstddef>
#include <string>
#include <string_view>

namespace caromin {

/// `text` with every byte a terminal would act on or could not show written as an escape: \t,
/// \n, \r, \\ and \xNN for other control characters, C1 controls, invalid UTF-8 and the
/// direction overrides that would reorder the rest of the line. Printable characters, Chinese
/// among them, stay as they are. Cut once it has reached `limit` bytes; "..." marks the cut.
std::string shownText(std::string_view text, std::size_t limit = 40);

}  // namespace caromin
