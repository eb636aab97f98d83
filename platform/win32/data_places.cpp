#include "platform/win32/data_places.h"

#include <windows.h>

// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

namespace caromin {

namespace fs = std::filesystem;

fs::path windowsDataDirectory(const fs::path& programDirectory, const fs::path& roamingAppData,
                              const std::function<bool(const fs::path&)>& exists,
                              const std::function<bool(const fs::path&)>& writable) {
  const fs::path portable = programDirectory / "DataFiles";
  const bool installed = exists(programDirectory / kInstalledMarker);
  // A save makes DataFiles when it is missing: then the program's own folder must take it.
  const bool portableWritable =
      writable(portable) || (!exists(portable) && writable(programDirectory));
  if (!installed && portableWritable) return portable;
  if (roamingAppData.empty() || !roamingAppData.is_absolute()) return {};
  return roamingAppData / "Caromin";
}

namespace {

fs::path roamingAppData() {
  PWSTR found = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &found)))
    folder = fs::path(found);
  CoTaskMemFree(found);
  return folder;
}

/// Whether a file can be made in `folder`: tried, as permissions, a read-only share or a
/// virtualised folder all decide it.
bool canMakeFilesIn(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  const fs::path probe = folder / L"~caromin-write-probe.tmp";
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

}  // namespace

fs::path windowsDataDirectory(const fs::path& programDirectory) {
  return windowsDataDirectory(
      programDirectory, roamingAppData(),
      [](const fs::path& path) {
        std::error_code error;
        return fs::exists(path, error);
      },
      canMakeFilesIn);
}

}  // namespace caromin
