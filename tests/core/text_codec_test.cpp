#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"

namespace caromin {
namespace {

struct KnownText {
  std::u16string text;
  std::string bytes;
};

// Byte values from Microsoft's code page 936 table.
const KnownText kKnown[] = {
    {u"", ""},
    {u"abc 123!", "abc 123!"},
    {u"\u20AC", "\x80"},
    {u"前一次的设置!", "\xC7\xB0\xD2\xBB\xB4\xCE\xB5\xC4\xC9\xE8\xD6\xC3\x21"},
    {u"上岸、下岸", "\xC9\xCF\xB0\xB6\xA1\xA2\xCF\xC2\xB0\xB6"},
    {u"\uFF01", "\xA3\xA1"},  // full-width exclamation mark
};

TEST(TextCodecCp936, EncodesAndDecodesKnownBytes) {
  for (const auto& known : kKnown) {
    SCOPED_TRACE(utf16ToUtf8(known.text));
    EXPECT_EQ(encodeCp936(known.text), known.bytes);
    EXPECT_EQ(decodeCp936(known.bytes), known.text);
  }
}

TEST(TextCodecCp936, UnmappableCharactersEncodeAsQuestionMarks) {
  // Hangul, an emoji (one '?' for the whole surrogate pair) and unpaired surrogates.
  EXPECT_EQ(encodeCp936(u"a\uAC00b"), "a?b");
  EXPECT_EQ(encodeCp936(u"x\U0001F600y"), "x?y");
  EXPECT_EQ(encodeCp936(std::u16string{u'a', char16_t(0xDC00), u'b'}), "a?b");
  EXPECT_EQ(encodeCp936(std::u16string{u'a', char16_t(0xD800)}), "a?");
}

TEST(TextCodecCp936, InvalidAndIncompleteBytesDecodeAsReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"\xC7", u"\uFFFD"},            // lead byte cut off by the end
      {"ab\xC7", u"ab\uFFFD"},        //
      {"\xC7\xB0\xD2", u"前\uFFFD"},  //
      {"\x81\x30z", u"\uFFFD0z"},     // a trail byte that cannot follow stays itself
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    EXPECT_EQ(decodeCp936(c.bytes), c.text);
  }
}

TEST(TextCodecCp936, RoundTripsLongMixedText) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"前一次的设置! abc \u20AC上岸";
  const std::string bytes = encodeCp936(text);
  EXPECT_EQ(decodeCp936(bytes), text);
}

TEST(TextCodecCp936, ArbitraryBytesNeverFailAndStayInStep) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; j += 7) {
      bytes += static_cast<char>(i);
      bytes += static_cast<char>(j);
    }
  }
  const std::u16string text = decodeCp936(bytes);
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), bytes.size());
  // A line feed cannot end a two-byte character, so whatever garbage came before, the text
  // after it decodes as itself.
  const std::u16string withTail = decodeCp936(bytes + "\x81\ntail");
  EXPECT_EQ(withTail.substr(withTail.size() - 5), u"\ntail");
}

TEST(TextCodecCp936, NoStateCarriesOverBetweenCalls) {
  // Each half of a character alone is incomplete, even right after the other half.
  EXPECT_EQ(decodeCp936("\xC7"), u"\uFFFD");
  EXPECT_EQ(decodeCp936("\xB0"), u"\uFFFD");
  EXPECT_EQ(decodeCp936("\xC7\xB0"), u"前");
}

TEST(TextCodecCp936, WorksFromSeveralThreads) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (std::size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 500; ++i) {
        if (decodeCp936(encodeCp936(u"前一次的设置!")) != u"前一次的设置!") ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace caromin
