#pragma once
/// Captions laid out as the windows were designed for: lines one font size plus one pixel
/// apart, wrapped at blanks or, in Chinese text, between any two characters. A font's own line
/// height may be larger than that, which would push the last lines of the longer captions out
/// of their labels.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace caromin {

/// Whether a line may break between `before` and `after`.
bool breakAllowed(wchar_t before, wchar_t after);

/// Splits one paragraph (no line breaks) into lines no wider than `width` pixels, as
/// `measure(text)` gives widths; each line holds at least one character. Blanks at a break
/// are dropped.
template <class Measure>
std::vector<std::wstring> wrapParagraph(std::wstring_view paragraph, int width,
                                        const Measure& measure);

/// One line of a caption as it is drawn: its text, and the average character width of the
/// narrowed copy of the font it is drawn in (0: the font as it is).
struct CaptionLine {
  std::wstring text;
  int narrowedTo = 0;
};

/// The lines of `text` (a model text, any line breaks) in a box of `width` x `height` pixels,
/// one line every `step` pixels, with the font selected into `dc`: wrapped. When the wrapped
/// lines do not fit the box's height, a paragraph a little too wide for one line (by up to
/// 15 %) is drawn narrowed to fit on one line instead: fonts' widths differ from system to
/// system, and a line such as the pointer's coordinates has no room for a second line.
std::vector<CaptionLine> layoutCaption(HDC dc, std::u16string_view text, int width, int height,
                                       int step);

/// The width of `line` as drawn with the font selected into `dc`.
int drawnWidth(HDC dc, const CaptionLine& line);

/// Draws `text` into `box` with the font selected into `dc`, laid out by layoutCaption, one
/// line every `step` pixels from the top of the box.
void drawCaption(HDC dc, std::u16string_view text, const RECT& box, int step);

template <class Measure>
std::vector<std::wstring> wrapParagraph(std::wstring_view paragraph, int width,
                                        const Measure& measure) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    // The longest start of the rest that fits, by halving; at least one character.
    std::size_t low = 1;
    std::size_t high = paragraph.size() - start;
    while (low < high) {
      const std::size_t middle = (low + high + 1) / 2;
      if (measure(paragraph.substr(start, middle)) <= width)
        low = middle;
      else
        high = middle - 1;
    }
    std::size_t end = start + low;
    if (end < paragraph.size()) {
      std::size_t k = end;
      while (k > start + 1 && !breakAllowed(paragraph[k - 1], paragraph[k])) --k;
      if (breakAllowed(paragraph[k - 1], paragraph[k])) end = k;
    }
    std::size_t last = end;
    if (end < paragraph.size())
      while (last > start + 1 && paragraph[last - 1] == L' ') --last;
    lines.emplace_back(paragraph.substr(start, last - start));
    start = end;
    // A wrapped line: the next one starts at its first character that is not a blank.
    while (start < paragraph.size() && paragraph[start] == L' ') ++start;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace caromin
