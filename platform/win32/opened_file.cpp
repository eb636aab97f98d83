#include "platform/opened_file.h"

#include <windows.h>

namespace caromin {

namespace {

HANDLE handleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

FileFailure failureOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileFailure::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return FileFailure::Denied;
    default:
      return FileFailure::Failed;
  }
}

}  // namespace

std::variant<OpenedFile, FileFailure> OpenedFile::open(const std::filesystem::path& path,
                                                       Access access) {
  // A folder is refused by its attributes before it could be opened at all; every share mode
  // is granted so that the file can be replaced while it is open.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileFailure::NotRegular;
  }
  // The read-only attribute is Windows' one permission, and it binds every user: opening for
  // writing would fail on Windows itself, but not under wine running as root. Told here, so that
  // a read-only file is refused the same way everywhere rather than replaced by a rename.
  if (access == Access::ReadWrite && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return FileFailure::Denied;
  }
  const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE file =
      CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failureOf(GetLastError());
  // A device or a pipe opened by name is no disk file.
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk ? FileFailure::Failed : FileFailure::NotRegular;
  }
  return OpenedFile(reinterpret_cast<std::intptr_t>(file),
                    static_cast<std::uintmax_t>(size.QuadPart));
}

void OpenedFile::close() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
  handle_ = -1;
}

bool OpenedFile::readAt(std::uintmax_t offset, std::span<char> out) const {
  char* data = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD want = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), data, want, &got, &at) || got == 0) return false;
    data += got;
    left -= got;
    offset += got;
  }
  return true;
}

}  // namespace caromin
