#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace caromin {

namespace {

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isExponentMark(char16_t c) {
  return c == u'e' || c == u'E' || c == u'd' || c == u'D';
}

// An exponent this large already over- or underflows any double, so larger ones are clamped
// here instead of being carried as digits.
constexpr long long kExponentLimit = 100000;

/// The parts of a number text, as read by scan().
struct ScannedNumber {
  bool found = false;   // at least one mantissa digit
  std::size_t end = 0;  // position after the last character that belongs to the number
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
  long long exponent = 0;  // clamped to +-kExponentLimit
};

/// Reads a number starting at `pos`. With `blanksInside` the blanks are skipped anywhere, as
/// Val does; without, the number must be contiguous.
ScannedNumber scan(std::u16string_view text, std::size_t pos, bool blanksInside) {
  ScannedNumber number;
  auto skip = [&] {
    while (blanksInside && pos < text.size() && isBlank(text[pos])) ++pos;
  };
  skip();
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    number.negative = text[pos] == u'-';
    ++pos;
    skip();
  }
  auto readDigits = [&](std::string& digits) {
    while (pos < text.size() && isDigit(text[pos])) {
      digits += static_cast<char>(text[pos]);
      ++pos;
      skip();
    }
  };
  readDigits(number.integerDigits);
  if (pos < text.size() && text[pos] == u'.') {
    ++pos;
    skip();
    readDigits(number.fractionDigits);
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return number;
  number.found = true;
  number.end = pos;

  // The exponent belongs to the number only when digits follow its mark; otherwise the number
  // ends before the mark.
  if (pos < text.size() && isExponentMark(text[pos])) {
    ++pos;
    skip();
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
      negativeExponent = text[pos] == u'-';
      ++pos;
      skip();
    }
    if (pos < text.size() && isDigit(text[pos])) {
      long long exponent = 0;
      while (pos < text.size() && isDigit(text[pos])) {
        exponent = std::min(exponent * 10 + (text[pos] - u'0'), kExponentLimit);
        ++pos;
        skip();
      }
      number.exponent = negativeExponent ? -exponent : exponent;
      number.end = pos;
    }
  }
  return number;
}

/// The double nearest to the scanned number; an infinity when it is beyond the range.
double valueOf(const ScannedNumber& number) {
  std::string text = number.integerDigits.empty() ? "0" : number.integerDigits;
  if (!number.fractionDigits.empty()) text += '.' + number.fractionDigits;
  text += 'e' + std::to_string(number.exponent);

  double value = 0.0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when out of range; whether the number was too large or
    // too small follows from the place of its first significant digit.
    const std::string digits = number.integerDigits + number.fractionDigits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0.0;
    const long long magnitude = static_cast<long long>(number.integerDigits.size()) -
                                static_cast<long long>(first) + number.exponent;
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{}) {
    value = 0.0;
  }
  return number.negative ? -value : value;
}

}  // namespace

double leadingNumber(std::u16string_view text) {
  const ScannedNumber number = scan(text, 0, true);
  return number.found ? valueOf(number) : 0.0;
}

std::optional<double> parseNumber(std::u16string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  const ScannedNumber number = scan(text, pos, false);
  if (!number.found) return std::nullopt;
  pos = number.end;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  if (pos != text.size()) return std::nullopt;
  const double value = valueOf(number);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<i16> toInt16(std::u16string_view text) {
  const std::optional<double> value = parseNumber(text);
  if (!value || !fits16(*value)) return std::nullopt;
  return round16(*value);
}

}  // namespace caromin
