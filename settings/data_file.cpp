#include "settings/data_file.h"

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>

#include "platform/win32/replace_file.h"
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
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
constexpr std::u16string_view kCannotCreateInFolder = u"无法在数据文件夹中创建文件!";
constexpr std::u16string_view kCannotReplace = u"无法替换数据文件!";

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

// The new content of the file is written under a temporary name beside it, flushed to the
// disk and then renamed over it: whatever happens meanwhile (a crash, a full disk, the power
// going), the file holds either its old content or the new one, never a mixture or a part.

#if defined(_WIN32)
int openNew(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool writeAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
    const int written = _write(fd, data, chunk);
    if (written <= 0) return false;
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}
bool flushToDisk(int fd) {
  return _commit(fd) == 0;
}
bool closeFile(int fd) {
  return _close(fd) == 0;
}
/// Windows has no folder to flush: the write-through move is on the disk when it returns.
void flushFolder(const fs::path&) {}
bool renameOver(const fs::path& from, const fs::path& to) {
  return replaceFileWriteThrough(from, to);
}
#else
int openNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
bool writeAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}
bool flushToDisk(int fd) {
  return ::fsync(fd) == 0;
}
bool closeFile(int fd) {
  return ::close(fd) == 0;
}
/// Makes the rename itself lasting. The new content is already whole on the disk, so a folder
/// that cannot be flushed (some file systems refuse) changes nothing the user could see.
void flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
bool renameOver(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}
#endif

/// The file a chain of symbolic links ends at, so that a linked data file is replaced where it
/// lies and the link is kept.
fs::path followLinks(fs::path file) {
  std::error_code error;
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(file, error)); ++hop) {
    const fs::path target = fs::read_symlink(file, error);
    if (error) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

/// A name for the new content beside `file` that no other file has.
fs::path temporaryName(const fs::path& file, std::mt19937_64& random) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix = ".";
  for (std::uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4) suffix += kDigits[bits & 15];
  suffix += ".tmp";
  fs::path name = file;
  name += suffix;
  return name;
}

/// What went wrong while the new content was put in place.
enum class ReplaceFailure { None, Create, Write, Rename };

/// Writes `content` under a fresh temporary name beside `target`, with `permissions` when
/// given, flushes it to the disk and renames it over `target`. On any failure the temporary
/// file is removed and `target` is as it was.
ReplaceFailure replaceWhole(const fs::path& target, const std::vector<char>& content,
                            std::optional<fs::perms> permissions) {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporaryName(target, random);
    fd = openNew(temporary);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return ReplaceFailure::Create;

  std::error_code ignored;
  if (permissions) fs::permissions(temporary, *permissions, fs::perm_options::replace, ignored);
  bool written = writeAll(fd, content.data(), content.size());
  written = written && flushToDisk(fd);
  written = closeFile(fd) && written;
  if (!written) {
    fs::remove(temporary, ignored);
    return ReplaceFailure::Write;
  }
  if (!renameOver(temporary, target)) {
    fs::remove(temporary, ignored);
    return ReplaceFailure::Rename;
  }
  flushFolder(target.parent_path());
  return ReplaceFailure::None;
}

/// Makes the DataFiles folder when it is missing; a missing program directory is not ours to
/// create.
std::optional<DataFileError> ensureFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return std::nullopt;
  fs::create_directory(folder, error);
  if (error || !fs::is_directory(folder, error)) return failure(kCannotCreateFolder, folder);
  return std::nullopt;
}

/// Writes the record into the file where it stands. Only for a file that is not an ordinary
/// one (a device, say), which cannot be replaced and holds no content that could be torn.
std::optional<DataFileError> writeInPlace(const fs::path& file, std::uintmax_t offset,
                                          const std::array<std::uint8_t, kRecordSize>& bytes) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  if (!out.is_open()) return failure(kCannotOpenForWriting, file);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) return failure(kCannotWrite, file);
  out.close();
  if (out.fail()) return failure(kCannotWrite, file);
  return std::nullopt;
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
  if (auto error = ensureFolder(file.parent_path())) return error;
  std::error_code error;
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
  if (auto error = ensureFolder(file.parent_path())) return error;

  const fs::path target = followLinks(file);
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::is_directory(status)) return failure(kCannotCreateFile, file);
  const bool present = fs::exists(status);
  const std::uintmax_t offset = slotOffset(record.Slot);
  const auto bytes = encodeRecord(record);
  if (present && !fs::is_regular_file(status)) return writeInPlace(file, offset, bytes);

  std::vector<char> content;
  std::optional<fs::perms> permissions;
  if (present) {
    // Opened for reading and writing, as for a write in place: a file the user made read-only
    // stays untouched, although the rename alone would pass over its permissions.
    std::fstream in(target, std::ios::in | std::ios::out | std::ios::binary);
    if (!in.is_open()) return failure(kCannotOpenForWriting, file);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size < 0) return failure(kCannotRead, file);
    content.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(content.data(), size);
    // A short read would drop the end of the file from the new content.
    if (!in || in.gcount() != size) return failure(kCannotRead, file);
    permissions = status.permissions();
  }

  // The layout of a write in place: the file grows only as far as the slot, any distance
  // between its old end and the slot filled with zeros.
  const std::size_t end = static_cast<std::size_t>(offset) + kRecordSize;
  if (content.size() < end) content.resize(end, 0);
  std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));

  switch (replaceWhole(target, content, permissions)) {
    case ReplaceFailure::None:
      return std::nullopt;
    case ReplaceFailure::Create:
      // Without a file to keep, making the new one is what failed.
      if (!present) return failure(kCannotCreateFile, file);
      return failure(kCannotCreateInFolder, target.parent_path());
    case ReplaceFailure::Write:
      return failure(kCannotWrite, file);
    case ReplaceFailure::Rename:
      return failure(kCannotReplace, file);
  }
  return failure(kCannotWrite, file);
}

}  // namespace caromin
