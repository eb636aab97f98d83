#include "settings/data_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_replacement.h"
#include "platform/link_target.h"
#include "platform/opened_file.h"
#include "platform/temporary_names.h"
#include "platform/text.h"
#include "platform/texts.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kLineBreak = u"\n\r";

/// The most bytes a write holds at once while it copies the file.
constexpr std::size_t kCopyPiece = 64 * 1024;

std::u16string pathText(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

/// The refusal of a copy that has nowhere to keep its data.
DataFileError nowhere(Language language) {
  return DataFileError{std::u16string(textIn(language, Text::ErrorPrefix)) +
                       std::u16string(textIn(language, Text::NoDataFolder))};
}

DataFileError failure(Language language, Text what, const fs::path& where) {
  std::u16string message(textIn(language, Text::ErrorPrefix));
  message += textIn(language, what);
  message += kLineBreak;
  message += pathText(where);
  return DataFileError{std::move(message)};
}

std::uintmax_t slotOffset(int slot) {
  return static_cast<std::uintmax_t>(slot - 1) * kRecordSize;
}

/// Whether something that is not an ordinary file stands at `path` (links followed).
bool holdsOddFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_regular_file(status);
}

/// The length of the file and those of the bytes [offset, offset + count) that lie inside it.
struct Chunk {
  std::uintmax_t fileSize = 0;
  std::size_t length = 0;
  std::array<char, kTitledSlotCount * kRecordSize> bytes{};
};

std::variant<Chunk, DataFileError> readChunk(Language language, const fs::path& path,
                                             std::uintmax_t offset, std::size_t count) {
  auto opened = OpenedFile::open(path, OpenedFile::Access::Read);
  if (const FileFailure* why = std::get_if<FileFailure>(&opened)) {
    return failure(language, *why == FileFailure::NotRegular ? Text::NotAFile : Text::CannotOpen,
                   path);
  }
  const OpenedFile& file = std::get<OpenedFile>(opened);
  Chunk chunk;
  chunk.fileSize = file.size();
  if (offset >= chunk.fileSize) return chunk;
  chunk.length = static_cast<std::size_t>(
      std::min<std::uintmax_t>({count, chunk.bytes.size(), chunk.fileSize - offset}));
  if (!file.readAt(offset, std::span<char>(chunk.bytes.data(), chunk.length))) {
    return failure(language, Text::CannotRead, path);
  }
  return chunk;
}

SettingsRecord decodeAt(const Chunk& chunk, std::size_t offset) {
  std::array<std::uint8_t, kRecordSize> record{};
  for (std::size_t i = 0; i < kRecordSize; ++i) {
    record[i] = static_cast<std::uint8_t>(chunk.bytes[offset + i]);
  }
  return decodeRecord(record);
}

/// Makes the data folder when it is missing, with the folders above it: in the user's data
/// folder ($XDG_DATA_HOME) these need not exist yet on a fresh account.
std::optional<DataFileError> ensureFolder(Language language, const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return std::nullopt;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error))
    return failure(language, Text::CannotCreateFolder, folder);
  return std::nullopt;
}

/// Copies `old` (nothing when absent) into `replacement` with `record` laid over its slot at
/// `offset`, piece by piece: the file grows only as far as the slot, any distance between its
/// old end and the slot filled with zeros, and every byte after the slot is kept.
enum class CopyFailure { None, Read, Write };
CopyFailure copyWithRecord(const OpenedFile* old, FileReplacement& replacement,
                           std::uintmax_t offset,
                           const std::array<std::uint8_t, kRecordSize>& record) {
  const std::uintmax_t oldSize = old != nullptr ? old->size() : 0;
  const std::uintmax_t newSize = std::max<std::uintmax_t>(oldSize, offset + kRecordSize);
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uintmax_t>(newSize, kCopyPiece)));
  for (std::uintmax_t at = 0; at < newSize;) {
    const auto length =
        static_cast<std::size_t>(std::min<std::uintmax_t>(piece.size(), newSize - at));
    const std::span<char> bytes(piece.data(), length);
    const auto fromOld =
        static_cast<std::size_t>(at < oldSize ? std::min<std::uintmax_t>(length, oldSize - at) : 0);
    if (fromOld > 0 && !old->readAt(at, bytes.first(fromOld))) return CopyFailure::Read;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(fromOld), bytes.end(), char{0});
    // The part of the record that falls into this piece.
    const std::uintmax_t from = std::max(at, offset);
    const std::uintmax_t to = std::min(at + length, offset + kRecordSize);
    for (std::uintmax_t i = from; i < to; ++i) {
      bytes[static_cast<std::size_t>(i - at)] =
          static_cast<char>(record[static_cast<std::size_t>(i - offset)]);
    }
    if (!replacement.write(bytes)) return CopyFailure::Write;
    at += length;
  }
  return CopyFailure::None;
}

/// The bytes of a file of `length` that lie past its last whole record of slots 1 to 10.
StrayBytes strayBytesOf(std::uintmax_t length) {
  const std::uintmax_t records = std::min<std::uintmax_t>(length / kRecordSize, kSlotCount);
  return StrayBytes{length - records * kRecordSize, length};
}

}  // namespace

DataFile::DataFile(Desktop& desktop, std::chrono::milliseconds lockWait, Language language)
    : desktop_(desktop),
      path_(desktop.dataDirectory().empty() ? fs::path() : desktop.dataDirectory() / "Data.dat"),
      lockWait_(lockWait),
      language_(language) {}

bool DataFile::exists() const {
  return !path_.empty() && desktop_.fileExists(path_);
}

std::optional<DataFileError> DataFile::refusalOfOddFile() const {
  if (holdsOddFile(path_)) return failure(language_, Text::NotAFile, path_);
  return std::nullopt;
}

RecordRead DataFile::readRecord(int slot) const {
  if (slot < 1 || slot > kSlotCount) return failure(language_, Text::BadSlot, path_);
  if (path_.empty()) return nowhere(language_);

  auto read = readChunk(language_, path_, slotOffset(slot), kRecordSize);
  if (auto* error = std::get_if<DataFileError>(&read)) return std::move(*error);
  const Chunk& chunk = std::get<Chunk>(read);
  if (chunk.length == 0) return SettingsRecord{};
  if (chunk.length < kRecordSize) return failure(language_, Text::TornFile, path_);
  return decodeAt(chunk, 0);
}

TitlesRead DataFile::readTitles() const {
  TitlesRead result;
  if (path_.empty()) {
    result.error = nowhere(language_);
    return result;
  }
  auto read = readChunk(language_, path_, 0, kTitledSlotCount * kRecordSize);
  if (auto* error = std::get_if<DataFileError>(&read)) {
    result.error = std::move(*error);
    return result;
  }
  const Chunk& chunk = std::get<Chunk>(read);
  result.listed = true;
  const std::size_t complete = chunk.length / kRecordSize;
  for (std::size_t i = 0; i < complete; ++i) {
    result.titles[i] = decodeAt(chunk, i * kRecordSize).title;
  }
  if (chunk.fileSize % kRecordSize != 0) result.error = failure(language_, Text::TornFile, path_);
  return result;
}

std::optional<DataFileError> DataFile::createEmpty() const {
  if (path_.empty()) return nowhere(language_);
  if (auto error = ensureFolder(language_, path_.parent_path())) return error;
  std::error_code error;
  const fs::file_status status = fs::status(path_, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return failure(language_, Text::NotAFile, path_);
  if (fs::exists(status)) return std::nullopt;

  // Appending never truncates, should the file appear in the meantime.
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (!out.is_open()) return failure(language_, Text::CannotCreateFile, path_);
  out.close();
  if (out.fail()) return failure(language_, Text::CannotCreateFile, path_);
  return std::nullopt;
}

std::optional<DataFileError> DataFile::writeRecord(const SettingsRecord& record,
                                                   StrayBytes* stray) const {
  const fs::path& file = path_;
  if (record.slot < 1 || record.slot > kSlotCount) return failure(language_, Text::BadSlot, file);
  if (file.empty()) return nowhere(language_);
  if (auto error = ensureFolder(language_, file.parent_path())) return error;

  const fs::path target = linkTarget(file);
  if (holdsOddFile(target)) return failure(language_, Text::NotAFile, file);

  // Making a file in the folder is what fails when the lock file cannot be made: told as the
  // temporary file's failure would be.
  const auto cannotCreate = [&](bool present) {
    return present ? failure(language_, Text::CannotCreateInFolder, target.parent_path())
                   : failure(language_, Text::CannotCreateFile, file);
  };
  fs::path lockFile = target;
  lockFile += ".lock";
  auto lock = FileLock::acquire(lockFile, lockWait_);
  if (const FileFailure* why = std::get_if<FileFailure>(&lock)) {
    if (*why == FileFailure::TimedOut) return failure(language_, Text::Busy, file);
    // A file the user made read-only is told as such first, whatever its folder allows.
    const auto opened = OpenedFile::open(target, OpenedFile::Access::ReadWrite);
    if (const FileFailure* openFailure = std::get_if<FileFailure>(&opened)) {
      if (*openFailure != FileFailure::Missing)
        return failure(language_, Text::CannotOpenForWriting, file);
      return cannotCreate(false);
    }
    return cannotCreate(true);
  }
  // Every writer holds the lock while its temporary file exists: one found now is a leftover
  // of a writer that was killed.
  removeLeftoverTemporaries(target);

  // Opened for reading and writing, as for a write in place: a file the user made read-only
  // stays untouched, although the rename alone would pass over its permissions.
  std::optional<OpenedFile> old;
  std::optional<fs::perms> permissions;
  auto opened = OpenedFile::open(target, OpenedFile::Access::ReadWrite);
  if (const FileFailure* why = std::get_if<FileFailure>(&opened)) {
    if (*why == FileFailure::NotRegular) return failure(language_, Text::NotAFile, file);
    if (*why != FileFailure::Missing) return failure(language_, Text::CannotOpenForWriting, file);
  } else {
    old.emplace(std::move(std::get<OpenedFile>(opened)));
    if (old->size() > kLargestDataFile) return failure(language_, Text::TooLarge, file);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!error) permissions = status.permissions();
  }
  const bool present = old.has_value();

  const std::uintmax_t newLength =
      std::max<std::uintmax_t>(old ? old->size() : 0, slotOffset(record.slot) + kRecordSize);

  auto begun = FileReplacement::begin(target, permissions);
  if (std::holds_alternative<FileFailure>(begun)) return cannotCreate(present);
  FileReplacement& replacement = std::get<FileReplacement>(begun);
  switch (copyWithRecord(old ? &*old : nullptr, replacement, slotOffset(record.slot),
                         encodeRecord(record))) {
    case CopyFailure::None:
      break;
    case CopyFailure::Read:
      return failure(language_, Text::CannotRead, file);
    case CopyFailure::Write:
      return failure(language_, Text::CannotWrite, file);
  }
  // Windows refuses to replace a file that is still open: the old copy is closed first.
  old.reset();
  switch (replacement.commit()) {
    case FileReplacement::Outcome::Done:
      if (stray != nullptr) *stray = strayBytesOf(newLength);
      return std::nullopt;
    case FileReplacement::Outcome::WriteFailed:
      return failure(language_, Text::CannotWrite, file);
    case FileReplacement::Outcome::RenameFailed:
      return failure(language_, Text::CannotReplace, file);
  }
  return failure(language_, Text::CannotWrite, file);
}

std::optional<std::u16string> DataFile::strayBytesNotice(
    const StrayBytes& stray, std::optional<std::uintmax_t>& toldAtLength) const {
  if (stray.count == 0) {
    toldAtLength.reset();
    return std::nullopt;
  }
  if (toldAtLength == stray.fileLength) return std::nullopt;
  toldAtLength = stray.fileLength;
  // Not an error: the record was stored. Named as the file's errors name it.
  std::u16string notice(textIn(language_, Text::StrayBytesKept));
  notice += kLineBreak;
  notice += pathText(path_);
  return notice;
}

}  // namespace caromin
