#pragma once
/// Text helpers. The windows keep their texts as UTF-16, because the program compares and
/// slices texts by UTF-16 code units; UTF-8 is used only at the edges (files, terminals).
#include <string>
#include <string_view>

namespace caromin {

/// Converts UTF-8 to UTF-16; an invalid byte sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
/// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

/// The decimal text of a number: no padding, a leading "-" for negative values.
std::u16string decimalText(long long value);

}  // namespace caromin
