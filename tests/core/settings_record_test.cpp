#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "platform/text_codec.h"

namespace caromin {
namespace {

using Bytes = std::array<std::uint8_t, kRecordSize>;

std::string titleBytes(const Bytes& bytes) {
  return std::string(bytes.begin() + 2, bytes.begin() + 2 + kTitleSize);
}

TEST(SettingsRecordLayout, StoresEveryFieldAtItsOffset) {
  SettingsRecord record;
  record.slot = 10;
  record.title = u"前一次的设置!";
  record.topY = 150;
  record.bottomY = -2;
  record.leftX = 0x1234;
  record.rightX = kI16Max;
  record.diameter = kI16Min;
  record.warn = true;

  const Bytes bytes = encodeRecord(record);
  const Bytes expected = {
      0x0A, 0x00,                                                        // Slot 10
      0xC7, 0xB0, 0xD2, 0xBB, 0xB4, 0xCE, 0xB5, 0xC4, 0xC9, 0xE8, 0xD6,  // title
      0xC3, 0x21, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  //
      0x20, 0x20,                                                        // 11 blanks in all
      0x96, 0x00,                                                        // TopY 150
      0xFE, 0xFF,                                                        // BottomY -2
      0x34, 0x12,                                                        // LeftX
      0xFF, 0x7F,                                                        // RightX 32767
      0x00, 0x80,                                                        // Diameter -32768
      0xFF, 0xFF,                                                        // Warn ticked
  };
  EXPECT_EQ(bytes, expected);

  SettingsRecord decoded = decodeRecord(bytes);
  EXPECT_EQ(decoded.title, u"前一次的设置!           ");  // blanks are kept
  decoded.title = record.title;
  EXPECT_EQ(decoded, record);
}

TEST(SettingsRecordLayout, TheTickBoxIsStoredAsMinusOneAndOnlyMinusOneReadsTicked) {
  SettingsRecord record;
  record.slot = 1;
  for (bool warn : {false, true}) {
    record.warn = warn;
    const auto bytes = encodeRecord(record);
    EXPECT_EQ(bytes[36], warn ? 0xFF : 0x00);
    EXPECT_EQ(bytes[37], warn ? 0xFF : 0x00);
  }
  struct Case {
    std::uint8_t low, high;
    bool warn;
  };
  const Case stored[] = {
      {0x00, 0x00, false}, {0xFF, 0xFF, true},  {0x01, 0x00, false},
      {0xFF, 0x00, false}, {0x00, 0x80, false},
  };
  for (const Case& c : stored) {
    SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
    auto bytes = encodeRecord(record);
    bytes[36] = c.low;
    bytes[37] = c.high;
    EXPECT_EQ(decodeRecord(bytes).warn, c.warn);
  }
}

TEST(SettingsRecordTitle, IsPaddedOrCutToTwentyFourBytes) {
  struct Case {
    std::u16string title;
    std::string stored;
  };
  const std::u16string thirteenChinese = u"前一次的设置上岸下岸左岸右";
  const std::string twelveChinese = encodeCp936(thirteenChinese.substr(0, 12));
  const Case cases[] = {
      {u"", std::string(24, ' ')},
      {u"abc", "abc" + std::string(21, ' ')},
      {u"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
      {u"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
      {thirteenChinese, twelveChinese},
      // The 12th Chinese character would need bytes 24 and 25: its lone lead byte turns blank.
      {u"a" + thirteenChinese, "a" + encodeCp936(thirteenChinese.substr(0, 11)) + " "},
      {u"\u20AC" + std::u16string(23, u'x'), "\x80" + std::string(23, 'x')},
      // Characters the code page lacks are stored as '?'; an emoji is one '?' for two units.
      {u"a\uAC00", "a?" + std::string(22, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.title));
    SettingsRecord record;
    record.title = c.title;
    const Bytes bytes = encodeRecord(record);
    EXPECT_EQ(titleBytes(bytes), c.stored);
    // Whatever was cut, the stored title decodes without replacement characters.
    EXPECT_EQ(decodeRecord(bytes).title.find(u'\uFFFD'), std::u16string::npos);
  }
}

TEST(SettingsRecordTitle, SurrogatePairsShorterThanTheFieldArePaddedWithBlanks) {
  SettingsRecord record;
  for (int i = 0; i < 12; ++i) record.title += u"\U0001F600";  // 24 units, 12 characters
  const Bytes bytes = encodeRecord(record);
  EXPECT_EQ(titleBytes(bytes), std::string(12, '?') + std::string(12, ' '));
}

TEST(SettingsRecordTitle, CharactersTheCodePageLacksAreNamedOnce) {
  struct Case {
    std::u16string title;
    std::u16string lost;
  };
  const Case cases[] = {
      {u"", u""},
      {u"中式八球台", u""},
      {u"Table A?", u""},  // a question mark typed is kept
      {u"€ 5", u""},       // in the table as 0x80
      {u"Pool™", u"™"},
      {u"😀球😀桌", u"😀"},       // a pair, once however often
      {u"طاولة", u"طاولة"},    // Arabic, letter by letter
      {u"당구대", u"당구대"},  // Korean
      {u"a\xD800"
       u"b\xDC00",
       u"\uFFFD"},                          // unpaired halves shown as one sign
      {u"abcdefghijklmnopqrstuvwx™", u""},  // past the 24 units that are kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.title));
    EXPECT_EQ(titleCharactersLost(c.title), c.lost);
    // What is named is exactly what the stored title loses.
    SettingsRecord record;
    record.title = c.title;
    const std::u16string stored = decodeRecord(encodeRecord(record)).title;
    const bool intact = stored.substr(0, std::min<std::size_t>(c.title.size(), kTitleSize)) ==
                        c.title.substr(0, kTitleSize);
    EXPECT_EQ(intact, c.lost.empty()) << utf16ToUtf8(stored);
  }
}

TEST(SettingsRecordDecode, ReadsGapsFlagsAndTitlesUpToTheFirstNul) {
  Bytes gap{};
  EXPECT_EQ(decodeRecord(gap), SettingsRecord{});

  Bytes bytes{};
  bytes[0] = 0x03;
  const std::string title = "ab\xC7\xB0";
  std::copy(title.begin(), title.end(), bytes.begin() + 2);
  bytes[2 + 5] = 'z';  // after the NUL that ends the title
  bytes[36] = 0x01;    // a stored 1 is not a ticked box
  SettingsRecord record = decodeRecord(bytes);
  EXPECT_EQ(record.slot, 3);
  EXPECT_EQ(record.title, u"ab前");
  EXPECT_FALSE(record.warn);

  bytes[36] = 0xFF;
  bytes[37] = 0x00;  // 255, not -1
  EXPECT_FALSE(decodeRecord(bytes).warn);
  bytes[37] = 0xFF;
  EXPECT_TRUE(decodeRecord(bytes).warn);
}

TEST(SettingsRecordDecode, GarbageTitleBytesDecodeWithoutFailing) {
  // A file written by something else: the last title byte begins a character it never ends.
  Bytes bytes;
  bytes.fill(0x81);
  bytes[2] = 0xFF;
  const SettingsRecord record = decodeRecord(bytes);
  EXPECT_EQ(record.slot, static_cast<i16>(0x8181));
  ASSERT_EQ(record.title.size(), 13u);  // U+F8F5, eleven pairs, the lone byte
  EXPECT_EQ(record.title.back(), u'\uFFFD');
}

}  // namespace
}  // namespace caromin
