#pragma once
/// The models' UTF-16 texts and the wide strings of the W functions: on Windows both are
/// UTF-16 code units, so the conversion is a copy.
#include <string>
#include <string_view>

namespace caromin {

inline std::wstring toWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string fromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

/// A model text for a window of the system: line breaks written as CR, LF, LF CR or CR LF
/// become one CR LF each, the break every system control understands.
std::wstring displayText(std::u16string_view text);

}  // namespace caromin
