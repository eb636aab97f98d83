#pragma once
/// A rectangle of the screen read back as 0xRRGGBB pixels, to see what is drawn there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "x_client.h"

namespace probe {

struct Region {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// The pixels of REGION, row by row; empty when the server cannot read them.
std::vector<std::uint32_t> readRegion(const XClient& x, const Region& region);

/// Pixels as text: six hex digits each, no separators.
std::string pixelsToHex(const std::vector<std::uint32_t>& pixels);
std::optional<std::vector<std::uint32_t>> pixelsFromHex(const std::string& text);

}  // namespace probe
