#pragma once
// The endless, fixed sequence of records that the slot writer stores, one after the other, and
// that the crash test replays to know what the data file held before and after each write.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_record.h"

namespace caromin::crash {

using Bytes = std::vector<std::uint8_t>;

/// Write number `index` of the sequence: a slot chosen by a hash of the index, so that the
/// file grows by steps at first and every slot is rewritten many times later, and values that
/// differ from one write to the next.
inline SettingsRecord recordAt(std::uint64_t index) {
  std::uint64_t z = index + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  SettingsRecord record;
  record.slot = static_cast<i16>(1 + z % 10);
  const std::string title = "w" + std::to_string(index);
  record.title = std::u16string(title.begin(), title.end());
  record.topY = static_cast<i16>(index & 0x7FFF);
  record.bottomY = static_cast<i16>((index >> 15) & 0x7FFF);
  record.leftX = record.slot;
  record.rightX = static_cast<i16>(-record.slot);
  record.diameter = static_cast<i16>(index % 97);
  record.warn = index % 2 == 1;
  return record;
}

/// The record that the writers of round `round` store in `slot`: different in every round.
inline SettingsRecord roundRecord(std::uint64_t round, int slot) {
  SettingsRecord record;
  record.slot = static_cast<i16>(slot);
  const std::string title = "r" + std::to_string(round) + "s" + std::to_string(slot);
  record.title = std::u16string(title.begin(), title.end());
  record.topY = static_cast<i16>(round & 0x7FFF);
  record.bottomY = static_cast<i16>(slot);
  record.leftX = static_cast<i16>(-slot);
  record.rightX = static_cast<i16>((round >> 15) & 0x7FFF);
  record.diameter = static_cast<i16>(round % 97);
  record.warn = (round + static_cast<std::uint64_t>(slot)) % 2 == 1;
  return record;
}

/// The file's content after write `index` is applied to `before` (nullopt: no file yet), with
/// the layout of a write: grown with zeros as far as the slot, the slot's 38 bytes replaced.
inline Bytes afterWrite(const std::optional<Bytes>& before, std::uint64_t index) {
  const SettingsRecord record = recordAt(index);
  Bytes after = before.value_or(Bytes{});
  const std::size_t offset = static_cast<std::size_t>(record.slot - 1) * kRecordSize;
  if (after.size() < offset + kRecordSize) after.resize(offset + kRecordSize, 0);
  const auto bytes = encodeRecord(record);
  for (std::size_t i = 0; i < kRecordSize; ++i) after[offset + i] = bytes[i];
  return after;
}

}  // namespace caromin::crash
