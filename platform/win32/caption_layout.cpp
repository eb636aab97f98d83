/*
 * Fits a caption into a box as drawn lines. The text is split into paragraphs at "\r\n" and each
 * paragraph is wrapped to the width. If the wrapped lines are too tall for the box, the layout is
 * made again, and this time a paragraph that is too wide may be kept on one line with a narrower
 * font. drawCaption draws the lines step pixels apart, selecting each line's narrowed font while
 * drawing it. drawnWidth measures a line the same way.
 */
#include "platform/win32/caption_layout.h"

#include <algorithm>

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

namespace {

int measure(HDC dc, std::wstring_view piece) {
  SIZE size{};
  GetTextExtentPoint32W(dc, piece.data(), static_cast<int>(piece.size()), &size);
  return static_cast<int>(size.cx);
}

/// Selects a copy of the dc's font narrowed to `averageWidth` for as long as it lives.
class NarrowedFont {
 public:
  NarrowedFont(HDC dc, int averageWidth) : dc_(dc) {
    if (averageWidth <= 0) return;
    LOGFONTW description{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(description), &description);
    description.lfWidth = averageWidth;
    font_ = CreateFontIndirectW(&description);
    if (font_ != nullptr) previous_ = SelectObject(dc, font_);
  }
  ~NarrowedFont() {
    if (font_ == nullptr) return;
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  NarrowedFont(const NarrowedFont&) = delete;
  NarrowedFont& operator=(const NarrowedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

/// The average character width that makes `paragraph` fit `width`; 0 when none does within
/// the narrowing allowed.
int narrowingToFit(HDC dc, std::wstring_view paragraph, int natural, int width) {
  // A paragraph more than 15% wider than the box is never narrowed. For a width of 200, a natural
  // width of 230 may be narrowed, but 231 may not.
  if (natural * 100 > width * 115) return 0;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The narrowed average width never falls below 80% of the font's own average width, and never
  // below 1.
  const int floor = metrics.tmAveCharWidth * 80 / 100;
  // The search starts from a proportional guess and lowers it one unit at a time. For example, an
  // average of 10 with width 200 and natural width 230 starts at 8, which is also the floor, so
  // only one width is tried.
  for (int average = metrics.tmAveCharWidth * width / natural; average >= std::max(floor, 1);
       --average) {
    // The narrowed font is selected only for this measurement and is released at the end of each
    // pass.
    const NarrowedFont narrowed(dc, average);
    if (measure(dc, paragraph) <= width) return average;
  }
  return 0;
}

}  // namespace

int drawnWidth(HDC dc, const CaptionLine& line) {
  // Measures with the same narrowed font the line gets when drawn.
  const NarrowedFont narrowed(dc, line.narrowedTo);
  return measure(dc, line.text);
}

std::vector<CaptionLine> layoutCaption(HDC dc, std::u16string_view text, int width, int height,
                                       int step) {
  const std::wstring shown = displayText(text);
  const auto measured = [dc](std::wstring_view piece) { return measure(dc, piece); };
  const auto lay = [&](bool narrowing) {
    std::vector<CaptionLine> lines;
    std::size_t start = 0;
    // The loop uses <= so that an empty text, or a text ending in "\r\n", still yields a final
    // empty paragraph and so an empty line.
    while (start <= shown.size()) {
      std::size_t end = shown.find(L"\r\n", start);
      if (end == std::wstring::npos) end = shown.size();
      const std::wstring_view paragraph(shown.data() + start, end - start);
      const int natural = measure(dc, paragraph);
      const int narrowed =
          narrowing && natural > width ? narrowingToFit(dc, paragraph, natural, width) : 0;
      if (narrowed > 0) {
        lines.push_back({std::wstring(paragraph), narrowed});
      } else {
        for (std::wstring& line : wrapParagraph(paragraph, width, measured))
          lines.push_back({std::move(line), 0});
      }
      if (end == shown.size()) break;
      // Skips both characters of the "\r\n" separator.
      start = end + 2;
    }
    return lines;
  };
  std::vector<CaptionLine> wrapped = lay(false);
  // The product is taken in long long so a large count times step cannot overflow. One extra pixel
  // is tolerated before narrowing is tried.
  if (static_cast<long long>(wrapped.size()) * step <= height + 1) return wrapped;
  return lay(true);
}

void drawCaption(HDC dc, std::u16string_view text, const RECT& box, int step) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  int y = box.top;
  for (const CaptionLine& line :
       layoutCaption(dc, text, box.right - box.left, box.bottom - box.top, step)) {
    // Each line reselects its own narrowed font, and the previous font is restored when the loop
    // moves to the next line.
    const NarrowedFont narrowed(dc, line.narrowedTo);
    // The font's own line box centred on the tighter step.
    TextOutW(dc, box.left, y + (step - metrics.tmHeight) / 2, line.text.data(),
             static_cast<int>(line.text.size()));
    y += step;
  }
}

}  // namespace caromin
