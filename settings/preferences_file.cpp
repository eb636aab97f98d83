#include "settings/preferences_file.h"

#include <fstream>
#include <system_error>

#include "platform/file_replacement.h"
#include "platform/texts.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

/// Far more than the file ever holds: a larger file is not ours, and is not read.
constexpr std::uintmax_t kLargestFile = 64 * 1024;
constexpr std::string_view kPanelFocus = "panelFocusAfterShot";
constexpr std::string_view kPreciseAiming = "preciseAiming";

std::optional<bool> flag(std::string_view value) {
  if (value == "1") return true;
  if (value == "0") return false;
  return std::nullopt;
}

}  // namespace

PreferencesFile::PreferencesFile(Desktop& desktop)
    : path_(desktop.dataDirectory().empty() ? fs::path()
                                            : desktop.dataDirectory() / "Caromin.ini") {}

Preferences PreferencesFile::read() const {
  Preferences preferences;
  if (path_.empty()) return preferences;
  std::error_code error;
  // Only an ordinary file: a pipe or a device at its place would block or never end.
  if (!fs::is_regular_file(path_, error)) return preferences;
  const std::uintmax_t size = fs::file_size(path_, error);
  if (error || size > kLargestFile) return preferences;
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view name = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    if (name == kPanelFocus) {
      if (const std::optional<bool> on = flag(value)) preferences.panelFocusAfterShot = *on;
    } else if (name == kPreciseAiming) {
      if (const std::optional<bool> on = flag(value)) preferences.preciseAiming = *on;
    }
  }
  return preferences;
}

std::optional<std::u16string> PreferencesFile::write(const Preferences& preferences,
                                                     Language language) const {
  const auto failed = [&] {
    return std::u16string(textIn(language, Text::ErrorPrefix)) +
           std::u16string(textIn(language, Text::CannotSaveSettings)) + u"\n\r" + path_.u16string();
  };
  // Nowhere to keep it: said, and nothing written (a relative path would land anywhere).
  if (path_.empty()) {
    return std::u16string(textIn(language, Text::ErrorPrefix)) +
           std::u16string(textIn(language, Text::CannotSaveSettings)) + u"\n\r" +
           std::u16string(textIn(language, Text::NoDataFolder));
  }
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  if (!fs::is_directory(path_.parent_path(), error)) return failed();
  const fs::file_status status = fs::symlink_status(path_, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return failed();

  // Replaced whole, as the data file is: a crash leaves the old file or the new one.
  std::optional<fs::perms> permissions;
  if (fs::exists(status)) {
    std::error_code unknown;
    const fs::file_status current = fs::status(path_, unknown);
    if (!unknown) permissions = current.permissions();
  }
  auto begun = FileReplacement::begin(path_, permissions);
  if (std::holds_alternative<FileFailure>(begun)) return failed();
  FileReplacement& replacement = std::get<FileReplacement>(begun);
  const auto line = [](std::string_view name, bool on) {
    return std::string(name) + '=' + (on ? '1' : '0') + '\n';
  };
  const std::string content = line(kPanelFocus, preferences.panelFocusAfterShot) +
                              line(kPreciseAiming, preferences.preciseAiming);
  if (!replacement.write(content)) return failed();
  if (replacement.commit() != FileReplacement::Outcome::Done) return failed();
  return std::nullopt;
}

}  // namespace caromin
