/*
 * Tests three readers of numbers in UTF-16 text. leadingNumber reads the number a text begins with
 * and gives 0 when none can be read. parseNumber gives a value only when the whole text is one
 * number. toInt16 rounds to a 16-bit integer or refuses. The tables show that leadingNumber skips
 * spaces, tabs and line breaks even inside a number, accepts d or D as an exponent letter and
 * stops at the first other character, while parseNumber allows whitespace only around the number.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/text.h"

namespace caromin {
namespace {

struct LeadingCase {
  std::u16string text;
  double expected;
};

TEST(NumberTextLeading, ReadsTheNumberATextBeginsWith) {
  const LeadingCase cases[] = {
      {u"12", 12},     {u"  12a", 12},      {u"1 2", 12},    {u"1\t2\n3\r4", 1234},
      {u"- 5", -5},    {u"+7", 7},          {u"-2.5", -2.5}, {u".5", 0.5},
      {u"5.", 5},      {u"1.2.3", 1.2},     {u"1e3", 1000},  {u"1E+2", 100},
      {u"25e-1", 2.5}, {u"1d2", 100},       {u"1D-1", 0.1},  {u"1 e 2", 100},
      {u"1e", 1},      {u"1e+", 1},         {u"1ex", 1},     {u"3x4", 3},
      {u"007", 7},     {u"0.0001", 0.0001}, {u"abc", 0},     {u"", 0},
      {u"-", 0},       {u".", 0},           {u"-.", 0},      {u"  ", 0},
      {u"--1", 0},     {u"+-1", 0},         {u"a12", 0},     {u"\u0661", 0},
      {u"1e-400", 0},  {u"12\u00A03", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.expected);
  }
}

// Overflow saturates to plus or minus HUGE_VAL and underflow to 0, even with exponents or digit
// runs far too long for any integer type, so parsing cannot fail on them.
TEST(NumberTextLeading, HugeNumbersBecomeInfinitiesWithoutFailing) {
  EXPECT_EQ(leadingNumber(u"1e400"), HUGE_VAL);
  EXPECT_EQ(leadingNumber(u"-1e400"), -HUGE_VAL);
  EXPECT_EQ(leadingNumber(u"1e99999999999999999999999"), HUGE_VAL);
  EXPECT_EQ(leadingNumber(u"1e-99999999999999999999999"), 0.0);
  EXPECT_EQ(leadingNumber(u"0.000001e-400"), 0.0);

  const std::u16string manyDigits(100000, u'9');
  EXPECT_EQ(leadingNumber(manyDigits), HUGE_VAL);
  const std::u16string longFraction = u"0." + std::u16string(100000, u'0') + u"1";
  EXPECT_EQ(leadingNumber(longFraction), 0.0);
  const std::u16string longInteger = u"1" + std::u16string(300, u'0');
  // 1 followed by 300 zeros is still finite and reads as 1e300.
  EXPECT_DOUBLE_EQ(leadingNumber(longInteger), 1e300);
}

TEST(NumberTextParse, AcceptsTextsThatAreWhollyOneNumber) {
  const LeadingCase cases[] = {
      {u"12", 12},   {u" 12 ", 12},     {u"\t-3\r\n", -3}, {u"+4", 4},      {u".5", 0.5},
      {u"5.", 5},    {u"-0.25", -0.25}, {u"1e3", 1000},    {u"2E-2", 0.02}, {u"1e+2", 100},
      {u"1d2", 100}, {u"007", 7},       {u"0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    const auto value = parseNumber(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, c.expected);
  }
}

// Unlike leadingNumber, parseNumber refuses an out-of-range "1e400", whitespace inside the number,
// and inf, nan, hex or a comma as the decimal mark.
TEST(NumberTextParse, RefusesEverythingElse) {
  const std::u16string cases[] = {
      u"12a", u"1 2",   u"",     u"  ",  u"--1",   u"+-1",      u"- 1",
      u"1e",  u"1e+",   u"1e 2", u"inf", u"nan",   u"Infinity", u".",
      u"-.",  u"1.2.3", u"0x10", u"1,5", u"1e400", u"\u0661",   u"12\u00A0",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(utf16ToUtf8(text));
    EXPECT_FALSE(parseNumber(text).has_value());
  }
}

// Halves round to the even neighbour, e.g. 2.5 to 2 and 3.5 to 4. So -32768.5 rounds to -32768 and
// fits, while 32767.5 rounds to 32768 and is refused, like any text parseNumber would refuse.
TEST(NumberTextInt16, RoundsHalvesToEvenWithinSixteenBits) {
  struct Case {
    std::u16string text;
    std::optional<i16> expected;
  };
  const Case cases[] = {
      {u"2.5", 2},       {u"3.5", 4},     {u"-0.5", 0},         {u"-1.5", -2},
      {u"-2.5", -2},     {u"0.49", 0},    {u"32767", 32767},    {u"32767.4", 32767},
      {u"32767.5", {}},  {u"32768", {}},  {u"-32768", -32768},  {u"-32768.5", -32768},
      {u"-32768.6", {}}, {u"-32769", {}}, {u"1e9", {}},         {u"12a", {}},
      {u"", {}},         {u" 42 ", 42},   {u"3.2767e4", 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.text));
    EXPECT_EQ(toInt16(c.text), c.expected);
  }
}

}  // namespace
}  // namespace caromin
