#include "platform/win32/wide_text.h"

namespace caromin {

std::wstring displayText(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      out += static_cast<wchar_t>(c);
      continue;
    }
    // One pass: the second half of one break must never pair up with the next break.
    const char16_t pair = c == u'\r' ? u'\n' : u'\r';
    if (i + 1 < text.size() && text[i + 1] == pair) ++i;
    out += L"\r\n";
  }
  return out;
}

}  // namespace caromin
