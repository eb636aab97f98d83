#pragma once
/// An exclusive lock between processes, held on a lock file for as long as the object lives.
/// Every process that changes a shared file takes the same lock file first, so that their
/// read-change-write steps never interleave. The lock file is made when missing and removed
/// again when the lock is let go; a holder that dies lets go at once, and the file it leaves
/// is taken over by the next one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <variant>

#include "platform/file_failure.h"

namespace caromin {

class FileLock {
 public:
  /// Takes the lock of `lockFile`, waiting up to `wait` while another holder has it
  /// (TimedOut after that). Denied when the lock file cannot be made in its folder.
  static std::variant<FileLock, FileFailure> acquire(const std::filesystem::path& lockFile,
                                                     std::chrono::milliseconds wait);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  FileLock(std::intptr_t handle, std::filesystem::path lockFile)
      : handle_(handle), lockFile_(std::move(lockFile)) {}
  void release();

  std::intptr_t handle_ = -1;
  std::filesystem::path lockFile_;
};

}  // namespace caromin
