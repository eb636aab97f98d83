// The Win32 binding's own logic that needs no window: caption wrapping, line breaks for the
// system's controls, twips to pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/caption_layout.h"
#include "platform/win32/pixel_geometry.h"
#include "platform/win32/wide_text.h"

namespace caromin {
namespace {

/// Widths as a fixed-pitch font gives them: narrow characters 1, Chinese ones 2.
int measure(std::wstring_view text) {
  int width = 0;
  for (wchar_t c : text) width += c >= 0x2E80 ? 2 : 1;
  return width;
}

TEST(CaptionWrap, BreaksAtBlanksOrBetweenChineseCharactersAndDropsBlanksAtBreaks) {
  struct Case {
    const wchar_t* paragraph;
    int width;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {L"", 10, {L""}},
      {L"short", 10, {L"short"}},
      {L"one two three", 8, {L"one two", L"three"}},
      {L"one two three", 3, {L"one", L"two", L"thr", L"ee"}},  // a word wider than the line
      {L"    indented text", 12, {L"    indented", L"text"}},  // the first line keeps its indent
      {L"欢迎使用本程序", 6, {L"欢迎使", L"用本程", L"序"}},
      {L"Caromin只做瞄准", 9, {L"Caromin只", L"做瞄准"}},
      {L"x", 0, {L"x"}},  // at least one character a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.paragraph)) + " in " +
                 std::to_string(c.width));
    EXPECT_EQ(wrapParagraph(c.paragraph, c.width, measure), c.lines);
  }
}

TEST(DisplayText, EveryKindOfLineBreakBecomesOneCrLf) {
  EXPECT_EQ(displayText(u"a\rb"), L"a\r\nb");
  EXPECT_EQ(displayText(u"a\nb"), L"a\r\nb");
  EXPECT_EQ(displayText(u"a\n\rb"), L"a\r\nb");  // the program's own messages break this way
  EXPECT_EQ(displayText(u"a\r\nb"), L"a\r\nb");
  // The second half of one break never pairs with the next one.
  EXPECT_EQ(displayText(u"a\n\r\nb"), L"a\r\n\r\nb");
  EXPECT_EQ(displayText(u"前一次的设置!"), L"前一次的设置!");
}

TEST(PixelGeometry, EdgesAreRoundedSoNeighboursMeet) {
  // 15 twips to the pixel; 7.5 and more round up.
  const RECT a = twipsToPixels(TwipRect{2347, 0, 420, 390});
  const RECT b = twipsToPixels(TwipRect{2767, 0, 435, 390});
  EXPECT_EQ(a.right, b.left);
  EXPECT_EQ(a.left, 156);
  EXPECT_EQ(b.right, 213);
  EXPECT_EQ(twipsToPixels(TwipRect{10680, 9525, 4650, 1140}).bottom, 711);
  // Positions at the ends of the range stay in range.
  const RECT distant = twipsToPixels(TwipRect{2147483647, -2147483647 - 1, 100, 100});
  EXPECT_GT(distant.right, distant.left);
  EXPECT_EQ(pointsToPixels(9), 12);
  EXPECT_EQ(pointsToPixels(10.5), 14);
  EXPECT_EQ(pointsToPixels(0.1), 1);
}

}  // namespace
}  // namespace caromin
