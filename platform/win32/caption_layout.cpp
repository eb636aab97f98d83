#include "platform/win32/caption_layout.h"

#include "platform/win32/wide_text.h"

namespace caromin {

namespace {

bool isWide(wchar_t c) {
  // Chinese, Japanese and Korean characters and punctuation, full-width forms.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

bool breakAllowed(wchar_t before, wchar_t after) {
  // At a blank (the blanks at the break are dropped), or next to a Chinese character.
  if (before == L' ' || after == L' ') return true;
  return isWide(before) || isWide(after);
}

void drawCaption(HDC dc, std::u16string_view text, const RECT& box, int step) {
  const std::wstring shown = displayText(text);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int width = box.right - box.left;
  const auto measure = [dc](std::wstring_view piece) {
    SIZE size{};
    GetTextExtentPoint32W(dc, piece.data(), static_cast<int>(piece.size()), &size);
    return static_cast<int>(size.cx);
  };
  int y = box.top;
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find(L"\r\n", start);
    if (end == std::wstring::npos) end = shown.size();
    const std::wstring_view paragraph(shown.data() + start, end - start);
    for (const std::wstring& line : wrapParagraph(paragraph, width, measure)) {
      // The font's own line box centred on the tighter step.
      TextOutW(dc, box.left, y + (step - metrics.tmHeight) / 2, line.data(),
               static_cast<int>(line.size()));
      y += step;
    }
    if (end == shown.size()) break;
    start = end + 2;
  }
}

}  // namespace caromin
