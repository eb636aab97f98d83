#pragma once
/// How the texts typed into the settings fields become numbers. Two readings exist: the
/// lenient one of classic BASIC's Val, which takes whatever number a text begins with, and a
/// strict one, which accepts a text only when all of it is one number.
#include <optional>
#include <string_view>

#include "platform/int16.h"

namespace caromin {

/// The number the text begins with, as BASIC's Val reads it: blanks (space, tab, line feed,
/// carriage return) are skipped wherever they stand, then an optional sign, digits with an
/// optional fraction, and an optional exponent introduced by e, E, d or D. Reading stops at the
/// first other character; a text that does not begin with a number gives 0. A value beyond the
/// range of double gives an infinity.
double leadingNumber(std::u16string_view text);

/// The value of a text that is exactly one number: blanks are allowed only before and after it;
/// an optional sign, digits with an optional fraction ("5", ".5", "5."), an optional exponent
/// (e, E, d or D, optional sign, digits). Anything else, and a value beyond the range of
/// double, gives nullopt.
std::optional<double> parseNumber(std::u16string_view text);

/// parseNumber rounded to an integer, halves to even; nullopt when the text is not a number or
/// the rounded value lies outside -32768..32767.
std::optional<i16> toInt16(std::u16string_view text);

}  // namespace caromin
