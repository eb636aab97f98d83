#include "settings/data_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kCannotOpen = u"无法打开数据文件!";
constexpr std::u16string_view kCannotRead = u"读取数据文件时出错!";
constexpr std::u16string_view kTornFile = u"数据文件的长度不是38的整数倍,可能已损坏!";
constexpr std::u16string_view kCannotCreateFolder = u"无法创建数据文件夹!";
constexpr std::u16string_view kCannotCreateFile = u"无法创建数据文件!";
constexpr std::u16string_view kCannotOpenForWriting = u"无法打开数据文件以写入!";
constexpr std::u16string_view kCannotWrite = u"写入数据文件时出错,磁盘可能已满!";
constexpr std::u16string_view kBadSlot = u"记录号必须在1到10之间!";

constexpr std::u16string_view kLineBreak = u"\n\r";

std::u16string pathText(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

DataFileError failure(std::u16string_view what, const fs::path& where) {
  std::u16string message = u"错误!";
  message += what;
  message += kLineBreak;
  message += pathText(where);
  return DataFileError{std::move(message)};
}

std::uintmax_t slotOffset(int slot) {
  return static_cast<std::uintmax_t>(slot - 1) * kRecordSize;
}

/// The length of the file and those of the bytes [offset, offset + count) that lie inside it.
struct Chunk {
  std::uintmax_t fileSize = 0;
  std::vector<char> bytes;
};

std::variant<Chunk, DataFileError> readChunk(const fs::path& path, std::uintmax_t offset,
                                             std::size_t count) {
  // Opening a directory for reading succeeds on some systems and then reads nothing, which
  // would pass for an empty file; only an ordinary file is read.
  std::error_code ignored;
  if (!fs::is_regular_file(path, ignored)) return failure(kCannotOpen, path);
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return failure(kCannotOpen, path);

  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (!in || end < 0) return failure(kCannotRead, path);

  Chunk chunk;
  chunk.fileSize = static_cast<std::uintmax_t>(end);
  if (offset >= chunk.fileSize) return chunk;
  const auto available =
      static_cast<std::size_t>(std::min<std::uintmax_t>(count, chunk.fileSize - offset));
  chunk.bytes.resize(available);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(chunk.bytes.data(), static_cast<std::streamsize>(available));
  if (!in || in.gcount() != static_cast<std::streamsize>(available)) {
    return failure(kCannotRead, path);
  }
  return chunk;
}

SettingsRecord decodeAt(const std::vector<char>& bytes, std::size_t offset) {
  std::array<std::uint8_t, kRecordSize> record{};
  for (std::size_t i = 0; i < kRecordSize; ++i) {
    record[i] = static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return decodeRecord(record);
}

}  // namespace

fs::path DataFile::path() const {
  return desktop_.programDirectory() / "DataFiles" / "Data.dat";
}

bool DataFile::exists() const {
  return desktop_.fileExists(path());
}

RecordRead DataFile::readRecord(int slot) const {
  const fs::path file = path();
  if (slot < 1 || slot > kSlotCount) return failure(kBadSlot, file);

  auto read = readChunk(file, slotOffset(slot), kRecordSize);
  if (auto* error = std::get_if<DataFileError>(&read)) return std::move(*error);
  const Chunk& chunk = std::get<Chunk>(read);
  if (chunk.bytes.empty()) return SettingsRecord{};
  if (chunk.bytes.size() < kRecordSize) return failure(kTornFile, file);
  return decodeAt(chunk.bytes, 0);
}

TitlesRead DataFile::readTitles() const {
  const fs::path file = path();
  TitlesRead result;
  auto read = readChunk(file, 0, kTitledSlotCount * kRecordSize);
  if (auto* error = std::get_if<DataFileError>(&read)) {
    result.error = std::move(*error);
    return result;
  }
  const Chunk& chunk = std::get<Chunk>(read);
  result.listed = true;
  const std::size_t complete = chunk.bytes.size() / kRecordSize;
  for (std::size_t i = 0; i < complete; ++i) {
    result.titles[i] = decodeAt(chunk.bytes, i * kRecordSize).Title;
  }
  if (chunk.fileSize % kRecordSize != 0) result.error = failure(kTornFile, file);
  return result;
}

std::optional<DataFileError> DataFile::createEmpty() const {
  const fs::path file = path();
  const fs::path folder = file.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    // Only the DataFiles folder itself is made; a missing program directory is not ours to
    // create.
    fs::create_directory(folder, error);
    if (error || !fs::is_directory(folder, error)) return failure(kCannotCreateFolder, folder);
  }
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) return failure(kCannotCreateFile, file);
  if (fs::exists(status)) return std::nullopt;

  // Appending never truncates, should the file appear in the meantime.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out.is_open()) return failure(kCannotCreateFile, file);
  out.close();
  if (out.fail()) return failure(kCannotCreateFile, file);
  return std::nullopt;
}

std::optional<DataFileError> DataFile::writeRecord(const SettingsRecord& record) const {
  const fs::path file = path();
  if (record.Slot < 1 || record.Slot > kSlotCount) return failure(kBadSlot, file);
  if (auto error = createEmpty()) return error;

  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  if (!out.is_open()) return failure(kCannotOpenForWriting, file);

  out.seekp(0, std::ios::end);
  const std::streamoff end = out.tellp();
  if (!out || end < 0) return failure(kCannotWrite, file);

  const std::uintmax_t offset = slotOffset(record.Slot);
  if (static_cast<std::uintmax_t>(end) < offset) {
    const std::vector<char> gap(
        static_cast<std::size_t>(offset - static_cast<std::uintmax_t>(end)));
    out.write(gap.data(), static_cast<std::streamsize>(gap.size()));
    if (!out) return failure(kCannotWrite, file);
  }

  const auto bytes = encodeRecord(record);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) return failure(kCannotWrite, file);
  out.flush();
  if (!out) return failure(kCannotWrite, file);
  out.close();
  if (out.fail()) return failure(kCannotWrite, file);
  return std::nullopt;
}

}  // namespace caromin
