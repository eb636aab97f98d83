// Code page 936 through the system's own conversion tables (WideCharToMultiByte and
// MultiByteToWideChar), with the same results as the ICU variant: one '?' for each character
// the table lacks (a surrogate pair being one character), and one U+FFFD for each invalid or
// incomplete byte sequence. The system functions substitute differently, so the substitutions
// are made here and only well-formed pieces are handed to them.
#include <windows.h>

#include "platform/text_codec.h"

namespace caromin {

namespace {

constexpr UINT kCp936 = 936;
constexpr char kEncodeSubstitute = '?';
constexpr char16_t kDecodeSubstitute = 0xFFFD;

bool isHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

/// Encodes a run without surrogates: the table gives one or two bytes a character, and its
/// default character (a single '?') for each one it lacks.
void encodeRun(std::u16string_view run, std::string& out) {
  if (run.empty()) return;
  const auto* wide = reinterpret_cast<const wchar_t*>(run.data());
  const int units = static_cast<int>(run.size());
  const int size = WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0,
                                       &kEncodeSubstitute, nullptr);
  if (size <= 0) {
    out.append(run.size(), kEncodeSubstitute);
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(size));
  WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, wide, units, out.data() + start, size,
                      &kEncodeSubstitute, nullptr);
}

/// The character of one well-formed sequence (one byte, or a lead and a trail byte), or the
/// substitute when the table has none.
char16_t decodeSequence(const char* bytes, int count) {
  wchar_t wide[2] = {};
  const int n = MultiByteToWideChar(kCp936, MB_ERR_INVALID_CHARS, bytes, count, wide, 2);
  return n == 1 ? static_cast<char16_t>(wide[0]) : kDecodeSubstitute;
}

bool isLeadByte(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}
bool isTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

}  // namespace

std::string encodeCp936(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (!isSurrogate(text[i])) {
      ++i;
      continue;
    }
    encodeRun(text.substr(runStart, i - runStart), out);
    // The table has no character beyond the first plane: a pair is one unknown character, and
    // so is a surrogate without its partner.
    const bool pair = isHighSurrogate(text[i]) && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    out += kEncodeSubstitute;
    i += pair ? 2 : 1;
    runStart = i;
  }
  encodeRun(text.substr(runStart), out);
  return out;
}

std::u16string decodeCp936(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
    } else if (isLeadByte(b)) {
      // A lead byte without a trail byte after it is a sequence of its own, and what follows
      // it is read afresh: a line feed after a stray lead byte is still a line feed.
      if (i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        out += decodeSequence(bytes.data() + i, 2);
        i += 2;
      } else {
        out += kDecodeSubstitute;
        ++i;
      }
    } else {
      out += decodeSequence(bytes.data() + i, 1);
      ++i;
    }
  }
  return out;
}

}  // namespace caromin
