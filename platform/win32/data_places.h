#pragma once
/// Where caromin.exe keeps its data. The portable copy (the zip, unpacked anywhere) keeps
/// Data.dat, its lock, its temporaries and Caromin.ini in DataFiles\ beside itself, as it
/// always has. A copy the installer put there (it leaves Installed.txt beside the program)
/// keeps them in the user's roaming application data, %APPDATA%\Caromin\, so that
/// uninstalling or installing again never touches them; so does a copy whose own folder
/// cannot be written (Program Files, a read-only share). The help page is always read from
/// beside the program.
#include <filesystem>
#include <functional>

namespace caromin {

/// The file the installer leaves beside the program.
inline constexpr wchar_t kInstalledMarker[] = L"Installed.txt";

/// `roamingAppData` is the user's roaming application data folder (empty when unknown);
/// `exists` says whether a file exists; `writable` whether a folder exists and files can be
/// made in it. Empty when the data belongs in the user's folder and there is none.
std::filesystem::path windowsDataDirectory(
    const std::filesystem::path& programDirectory, const std::filesystem::path& roamingAppData,
    const std::function<bool(const std::filesystem::path&)>& exists,
    const std::function<bool(const std::filesystem::path&)>& writable);

/// The same for this process: the user's folder as the shell knows it, files as they are.
std::filesystem::path windowsDataDirectory(const std::filesystem::path& programDirectory);

}  // namespace caromin
