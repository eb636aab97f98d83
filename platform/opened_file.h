#pragma once
/// An ordinary file opened for reading, closed again when the object goes. Opening never
/// blocks: a pipe or a device at the path is refused, not waited on. The file may be renamed
/// over or removed while it is open; what was opened stays readable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <variant>

#include "platform/file_failure.h"

namespace caromin {

class OpenedFile {
 public:
  enum class Access {
    Read,
    /// Opened for writing too, though only read: proves that the user may change the file.
    /// A file with Windows' read-only attribute is Denied, whoever runs the program.
    ReadWrite,
  };

  /// Opens the file at `path` (links followed) when it is an ordinary file.
  static std::variant<OpenedFile, FileFailure> open(const std::filesystem::path& path,
                                                    Access access);

  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  /// The length of the file when it was opened.
  std::uintmax_t size() const { return size_; }
  /// Reads exactly `out.size()` bytes from `offset`; false when the system fails or the file
  /// ends first.
  bool readAt(std::uintmax_t offset, std::span<char> out) const;

 private:
  OpenedFile(std::intptr_t handle, std::uintmax_t size) : handle_(handle), size_(size) {}
  void close();

  std::intptr_t handle_ = -1;  // a descriptor or a handle, as the platform has it
  std::uintmax_t size_ = 0;
};

}  // namespace caromin
