#include "platform/file_lock.h"

#include <windows.h>

namespace caromin {

namespace {

/// How often a held lock is tried again while waiting for it.
constexpr std::chrono::milliseconds kRetryInterval{5};

}  // namespace

std::variant<FileLock, FileFailure> FileLock::acquire(const std::filesystem::path& lockFile,
                                                      std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Deleted by the system when the last handle closes, so no lock file outlives its holder;
    // opened with every share mode, so that waiters can open it too and wait for the lock.
    HANDLE file =
        CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
        // Also what a lock file answers while its last holder's handle closes and deletes it:
        // then it still exists, and trying again soon succeeds.
        const bool pendingDeletion =
            GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (pendingDeletion && std::chrono::steady_clock::now() < deadline) {
          Sleep(static_cast<DWORD>(kRetryInterval.count()));
          continue;
        }
        return FileFailure::Denied;
      }
      if (error == ERROR_PATH_NOT_FOUND) return FileFailure::Missing;
      return FileFailure::Failed;
    }
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
      return FileLock(reinterpret_cast<std::intptr_t>(file), lockFile);
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error != ERROR_LOCK_VIOLATION) return FileFailure::Failed;
    if (std::chrono::steady_clock::now() >= deadline) return FileFailure::TimedOut;
    Sleep(static_cast<DWORD>(kRetryInterval.count()));
  }
}

void FileLock::release() {
  if (handle_ == -1) return;
  // Closing lets go of the lock and, with the last handle, deletes the lock file.
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace caromin
