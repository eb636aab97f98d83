#include "platform/qt/data_places.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace caromin {

namespace fs = std::filesystem;

DataPlaces findDataPlaces(const fs::path& programDirectory,
                          const std::function<std::optional<std::string>(const char*)>& environment,
                          const std::function<bool(const fs::path&)>& writable) {
  const fs::path portable = programDirectory / "DataFiles";
  DataPlaces places{portable, portable / "Help"};
  std::error_code error;
  // The help page: beside the program, else where an installation puts it (bin/../share).
  const fs::path installedHelp = programDirectory.parent_path() / "share" / "caromin" / "Help";
  if (!fs::is_regular_file(places.helpDirectory / "Help.htm", error) &&
      fs::is_regular_file(installedHelp / "Help.htm", error))
    places.helpDirectory = installedHelp;

  if (writable(portable)) return places;
  // The XDG base directories: an absolute $XDG_DATA_HOME, else ~/.local/share.
  const std::optional<std::string> dataHome = environment("XDG_DATA_HOME");
  if (dataHome && fs::path(*dataHome).is_absolute()) {
    places.dataDirectory = fs::path(*dataHome) / "caromin";
  } else if (const std::optional<std::string> home = environment("HOME");
             home && fs::path(*home).is_absolute()) {
    places.dataDirectory = fs::path(*home) / ".local" / "share" / "caromin";
  } else {
    // Nowhere: an installed copy never writes beside itself, which root could do (it would
    // make /usr/bin/DataFiles). A save then says that HOME is not set.
    places.dataDirectory.clear();
  }
  return places;
}

DataPlaces findDataPlaces(const fs::path& programDirectory) {
  return findDataPlaces(
      programDirectory,
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
      },
      [](const fs::path& folder) {
        std::error_code error;
        return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
      });
}

}  // namespace caromin
