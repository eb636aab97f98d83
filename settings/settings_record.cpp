/*
 * Converts a settings record to and from its fixed byte layout in the data file: a 16-bit slot, a
 * 24-byte title in code page 936, five 16-bit coordinates and a 16-bit warn flag, all
 * little-endian. encodeRecord pads and cuts the title so that no two-byte character is split;
 * decodeRecord reads it back up to the first zero byte. titleCharactersLost lets a caller find,
 * before saving, the characters the code page would turn into '?'.
 */
#include "settings/settings_record.h"

#include <algorithm>
#include <string_view>

#include "platform/text_codec.h"

namespace caromin {

namespace {

// Byte offsets in the record: the title fills bytes 2 to 25, each number takes two bytes after it,
// and the flag ends at byte 37.
constexpr std::size_t kSlotOffset = 0;
constexpr std::size_t kTitleOffset = 2;
constexpr std::size_t kTopYOffset = 26;
constexpr std::size_t kBottomYOffset = 28;
constexpr std::size_t kLeftXOffset = 30;
constexpr std::size_t kRightXOffset = 32;
constexpr std::size_t kDiameterOffset = 34;
constexpr std::size_t kWarnOffset = 36;

// The warn flag is stored as -1 when ticked and 0 otherwise; decodeRecord counts only -1 as
// ticked.
constexpr i16 kTicked = -1;

// Low byte first: 600 is stored as 0x58 0x02, and -1 as 0xFF 0xFF.
void put16(std::array<std::uint8_t, kRecordSize>& bytes, std::size_t offset, i16 value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

i16 get16(std::span<const std::uint8_t, kRecordSize> bytes, std::size_t offset) {
  return static_cast<i16>(static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

// In code page 936 the bytes 0x81..0xFE begin a two-byte character; every other byte stands
// alone (0x80 is the euro sign).
bool isLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

std::array<std::uint8_t, kTitleSize> encodeTitle(std::u16string_view title) {
  // Cut to 24 UTF-16 units and padded with blanks; two-byte characters can make the encoding
  // longer than 24 bytes, and the loop below keeps only the first 24.
  std::u16string padded(title.substr(0, kTitleSize));
  padded.resize(kTitleSize, u' ');
  std::string encoded = encodeCp936(padded);
  // A surrogate pair the code page lacks becomes a single '?', so 24 UTF-16 units can give
  // fewer than 24 bytes; blanks fill the rest.
  if (encoded.size() < kTitleSize) encoded.resize(kTitleSize, ' ');

  std::array<std::uint8_t, kTitleSize> field{};
  std::size_t i = 0;
  while (i < kTitleSize) {
    const auto byte = static_cast<unsigned char>(encoded[i]);
    if (isLeadByte(byte)) {
      // A lead byte in the last place would split its character, so a blank takes its place.
      // Example: 23 ASCII letters then one two-byte character give the 23 letters and a blank.
      if (i + 1 == kTitleSize) {
        field[i] = ' ';
        break;
      }
      field[i] = byte;
      field[i + 1] = static_cast<unsigned char>(encoded[i + 1]);
      i += 2;
    } else {
      field[i] = byte;
      ++i;
    }
  }
  return field;
}

}  // namespace

std::array<std::uint8_t, kRecordSize> encodeRecord(const SettingsRecord& record) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  put16(bytes, kSlotOffset, record.slot);
  const auto title = encodeTitle(record.title);
  std::copy(title.begin(), title.end(), bytes.begin() + kTitleOffset);
  put16(bytes, kTopYOffset, record.topY);
  put16(bytes, kBottomYOffset, record.bottomY);
  put16(bytes, kLeftXOffset, record.leftX);
  put16(bytes, kRightXOffset, record.rightX);
  put16(bytes, kDiameterOffset, record.diameter);
  put16(bytes, kWarnOffset, record.warn ? kTicked : i16{0});
  return bytes;
}

std::u16string titleCharactersLost(std::u16string_view title) {
  // Only what the record keeps: the first 24 units.
  const std::u16string_view kept = title.substr(0, kTitleSize);
  std::u16string lost;
  for (std::size_t i = 0; i < kept.size();) {
    const bool pair = kept[i] >= 0xD800 && kept[i] <= 0xDBFF && i + 1 < kept.size() &&
                      kept[i + 1] >= 0xDC00 && kept[i + 1] <= 0xDFFF;
    const std::u16string_view character = kept.substr(i, pair ? 2 : 1);
    i += character.size();
    // A surrogate pair counts as one character. A '?' the user typed is kept; any other character
    // that encodes as a lone '?' is lost.
    if (character == u"?" || encodeCp936(character) != "?") continue;
    const bool unpaired = character.size() == 1 && character[0] >= 0xD800 && character[0] <= 0xDFFF;
    // An unpaired surrogate is listed as U+FFFD, and each lost character is listed once.
    const std::u16string shown =
        unpaired ? std::u16string(1, u'\uFFFD') : std::u16string(character);
    if (lost.find(shown) == std::u16string::npos) lost += shown;
  }
  return lost;
}

SettingsRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> bytes) {
  SettingsRecord record;
  record.slot = get16(bytes, kSlotOffset);
  const auto titleBegin = bytes.begin() + kTitleOffset;
  // The title ends at the first zero byte or after 24 bytes; the blanks that pad it are not
  // removed.
  const auto titleEnd = std::find(titleBegin, titleBegin + kTitleSize, std::uint8_t{0});
  const std::string title(titleBegin, titleEnd);
  record.title = decodeCp936(title);
  record.topY = get16(bytes, kTopYOffset);
  record.bottomY = get16(bytes, kBottomYOffset);
  record.leftX = get16(bytes, kLeftXOffset);
  record.rightX = get16(bytes, kRightXOffset);
  record.diameter = get16(bytes, kDiameterOffset);
  record.warn = get16(bytes, kWarnOffset) == kTicked;
  return record;
}

}  // namespace caromin
