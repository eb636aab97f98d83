/*
 * Reads a screen rectangle back as row-major pixel values and turns such lists into hex text and
 * back, six digits a pixel, so that what grab prints can later be loaded and compared with a fresh
 * read.
 */
#include "screen_region.h"

#include <X11/Xutil.h>

#include <cctype>
#include <cstdio>

namespace probe {

std::vector<std::uint32_t> readRegion(const XClient& x, const Region& region) {
  XImage* image =
      XGetImage(x.display(), x.root(), region.x, region.y, static_cast<unsigned>(region.width),
                static_cast<unsigned>(region.height), AllPlanes, ZPixmap);
  // A failed read gives an empty vector rather than a partial one.
  if (image == nullptr) return {};
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height));
  for (int row = 0; row < region.height; ++row)
    for (int col = 0; col < region.width; ++col)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

std::string pixelsToHex(const std::vector<std::uint32_t>& pixels) {
  std::string text;
  text.reserve(pixels.size() * 6);
  char digits[8];
  for (std::uint32_t p : pixels) {
    // With at most 24 bits, %06x writes exactly six digits plus the terminator, which fits
    // digits[8]; 0x3366cc gives "3366cc".
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(p));
    text += digits;
  }
  return text;
}

std::optional<std::vector<std::uint32_t>> pixelsFromHex(const std::string& text) {
  std::string digits;
  // Whitespace is dropped first, so a saved file may carry line breaks.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 6 != 0) return std::nullopt;
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i < digits.size(); i += 6) {
    std::uint32_t value = 0;
    for (std::size_t k = i; k < i + 6; ++k) {
      const int c = std::tolower(static_cast<unsigned char>(digits[k]));
      if (!std::isxdigit(c)) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    pixels.push_back(value);
  }
  return pixels;
}

}  // namespace probe
