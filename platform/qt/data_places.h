#pragma once
/// Where the program keeps its data and finds its help page. A copy whose own DataFiles folder
/// is writable (the build tree, an unpacked archive) keeps everything there; an installed copy
/// (bin/caromin, the help page in share/caromin/) keeps the data in the user's data folder, and
/// without a home folder nowhere at all (an empty data directory).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace caromin {

struct DataPlaces {
  std::filesystem::path dataDirectory;
  std::filesystem::path helpDirectory;
};

/// `environment` reads a variable (nothing when unset); `writable` says whether a folder
/// exists and the user may make files in it.
DataPlaces findDataPlaces(const std::filesystem::path& programDirectory,
                          const std::function<std::optional<std::string>(const char*)>& environment,
                          const std::function<bool(const std::filesystem::path&)>& writable);

/// The same for this process: its environment, its permissions.
DataPlaces findDataPlaces(const std::filesystem::path& programDirectory);

}  // namespace caromin
