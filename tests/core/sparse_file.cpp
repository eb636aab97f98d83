/*
 * Sets a file's length so the added bytes form a hole: on Windows it opens the existing file,
 * marks it sparse and moves its end, and elsewhere it truncates by path.
 */
#include "sparse_file.h"

#if defined(_WIN32)
#include <windows.h>
#include <winioctl.h>
#else
#include <unistd.h>
#endif

#include <limits>

namespace caromin::testing {

bool resizeSparse(const std::filesystem::path& path, std::uintmax_t length) {
#if defined(_WIN32)
  // Lengths past the largest LONGLONG would turn negative in QuadPart, so they are refused before
  // opening.
  if (length > static_cast<std::uintmax_t>(std::numeric_limits<LONGLONG>::max())) return false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A file system without sparse files refuses the mark; the length is then its own to grant.
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  const bool set = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // The handle is closed even when setting the end failed, and success needs both.
  return CloseHandle(file) && set;
#else
  if (length > static_cast<std::uintmax_t>(std::numeric_limits<off_t>::max())) return false;
  return ::truncate(path.c_str(), static_cast<off_t>(length)) == 0;
#endif
}

}  // namespace caromin::testing
