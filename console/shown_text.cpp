/*
 * Turns arbitrary bytes into one short line for messages, deciding per byte or per UTF-8 sequence
 * whether to copy it or write it as an escape; both public functions share one loop.
 */
#include "console/shown_text.h"

#include <cstdint>

namespace console {

namespace {

/// The length of the well-formed UTF-8 sequence at the start of `text` and its code point,
/// or length 0 when the bytes there are no such sequence.
std::size_t utf8Sequence(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t lowest = 0;
  // Lead bytes C0, C1 and F5 upward are refused outright; lowest then rejects overlong 3- and
  // 4-byte forms, e.g. E0 80 80 decodes to 0, below 0x800.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    // E4 B8 AD builds 0x04, then 0x138, then 0x4E2D, with length 3.
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < lowest || code > 0x10FFFF || surrogate) return 0;
  return length;
}

/// Characters that change how a terminal lays out what follows them.
bool reordersText(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void appendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

/// shownText, and shownWindowsPath when `escapeBackslash` is false.
std::string shown(std::string_view text, std::size_t limit, bool escapeBackslash) {
  std::string out;
  std::size_t i = 0;
  // The limit is checked before each character, so the last one is written whole and the result
  // may run a few escape bytes past limit.
  while (i < text.size() && out.size() < limit) {
    const char c = text[i];
    const auto byte = static_cast<std::uint8_t>(c);
    // Printable ASCII is copied; in shownText a backslash is doubled, since the escapes themselves
    // begin with one, while shownWindowsPath leaves it single.
    if (byte >= 0x20 && byte < 0x7F) {
      if (c == '\\' && escapeBackslash) out += '\\';
      out += c;
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = byte >= 0x80 ? utf8Sequence(text.substr(i), code) : 0;
    if (length > 0 && !reordersText(code)) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // A reordering character has all its bytes escaped (U+202E gives \xe2\x80\xae); a malformed
    // byte is escaped alone and the scan resumes at the next byte, so valid text after it still
    // shows.
    const std::size_t bytes = length > 0 ? length : 1;
    for (std::size_t k = 0; k < bytes; ++k) {
      const char e = text[i + k];
      if (e == '\t')
        out += "\\t";
      else if (e == '\n')
        out += "\\n";
      else if (e == '\r')
        out += "\\r";
      else
        appendHex(out, static_cast<std::uint8_t>(e));
    }
    i += bytes;
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
  return shown(text, limit, true);
}

std::string shownWindowsPath(std::string_view path, std::size_t limit) {
  return shown(path, limit, false);
}

}  // namespace console
