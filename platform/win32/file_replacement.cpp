#include "platform/file_replacement.h"

#include <windows.h>

#include <random>
#include <utility>

#include "platform/temporary_names.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

HANDLE handleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

/// Random bits for temporary names: seeded once per thread, as a name taken already is only
/// a reason to draw again.
std::uint64_t randomBits() {
  thread_local std::mt19937_64 random = [] {
    std::random_device seed;
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                           GetCurrentProcessId());
  }();
  return random();
}

}  // namespace

std::variant<FileReplacement, FileFailure> FileReplacement::begin(
    const fs::path& target, std::optional<fs::perms> permissions) {
  // Windows knows only "read-only" of the permissions; a file kept read-only is refused
  // before a replacement begins, so the new file is made writable like any other.
  (void)permissions;
  for (int attempt = 0; attempt < 8; ++attempt) {
    fs::path temporary = temporaryNameFor(target, randomBits());
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return FileReplacement(reinterpret_cast<std::intptr_t>(file), target, std::move(temporary));
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) return FileFailure::Denied;
    return FileFailure::Failed;
  }
  return FileFailure::Failed;
}

void FileReplacement::abandon() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
  handle_ = -1;
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
  temporary_.clear();
}

bool FileReplacement::write(std::span<const char> bytes) {
  if (handle_ == -1 || failed_) return false;
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !failed_) {
    const DWORD want = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    DWORD written = 0;
    failed_ = !WriteFile(handleOf(handle_), data, want, &written, nullptr) || written == 0;
    data += written;
    left -= written;
  }
  return !failed_;
}

FileReplacement::Outcome FileReplacement::commit() {
  if (handle_ == -1) return Outcome::WriteFailed;
  HANDLE file = handleOf(std::exchange(handle_, -1));
  bool written = !failed_ && FlushFileBuffers(file);
  written = CloseHandle(file) && written;
  if (!written) {
    abandon();
    return Outcome::WriteFailed;
  }
  // Replaces the file in one step and returns only once the rename is on the disk.
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    abandon();
    return Outcome::RenameFailed;
  }
  temporary_.clear();
  return Outcome::Done;
}

}  // namespace caromin
