#pragma once
/// One slot of the data file: a saved set of table settings in a fixed 38-byte layout.
/// Integers are little-endian two's complement 16-bit values:
///   0 Slot, 2..25 Title (24 bytes of code page 936), 26 TopY, 28 BottomY, 30 LeftX,
///   32 RightX, 34 Diameter, 36 Warn (-1 ticked, 0 not).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/int16.h"

namespace caromin {

/// Bytes of one record in the data file.
constexpr std::size_t kRecordSize = 38;
/// Bytes of the title field.
constexpr std::size_t kTitleSize = 24;

/// A saved set of table settings, as the settings dialog fills it in.
struct SettingsRecord {
  i16 slot = 0;
  std::u16string title;
  i16 topY = 0, bottomY = 0, leftX = 0, rightX = 0, diameter = 0;
  bool warn = false;

  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

/// The 38 bytes stored for `record`. The title is padded with blanks (or cut) to 24
/// characters, encoded and cut to 24 bytes; a double-byte character split by that cut leaves
/// a blank instead of its lone first byte, so the field always decodes cleanly.
std::array<std::uint8_t, kRecordSize> encodeRecord(const SettingsRecord& record);

/// The characters of `title` that code page 936 lacks and that the stored title would hold as
/// "?" instead (emoji, Arabic, Korean, "™"...), each once, in the order they first appear; an
/// unpaired surrogate is given as U+FFFD. Empty when the title is stored as it reads.
std::u16string titleCharactersLost(std::u16string_view title);

/// The record stored in `bytes`. The title ends at the first NUL byte (a never-written slot is
/// all NUL and has an empty title); blanks at its end are kept. Warn is true only for -1.
SettingsRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> bytes);

}  // namespace caromin
