#include "settings/preferences_file.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/link_target.h"
#include "platform/opened_file.h"
#include "platform/texts.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

/// Far more than the file ever holds: a larger file is not ours, and is neither read nor
/// replaced.
constexpr std::uintmax_t kLargestFile = 64 * 1024;
constexpr std::string_view kPanelFocus = "panelFocusAfterShot";
constexpr std::string_view kPreciseAiming = "preciseAiming";
constexpr std::string_view kShowShotPath = "showShotPath";
/// What Windows editors put before the first line of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<bool> flag(std::string_view value) {
  if (value == "1") return true;
  if (value == "0") return false;
  return std::nullopt;
}

/// One line of the file as it lies: the setting's text and the line's end ("\n", "\r\n", or
/// nothing on a last line without one).
struct Line {
  std::string_view text;
  std::string_view end;
};

std::vector<Line> linesOf(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t newline = content.find('\n');
    const std::size_t length = newline == std::string_view::npos ? content.size() : newline + 1;
    std::size_t textLength = newline == std::string_view::npos ? content.size() : newline;
    if (textLength > 0 && content[textLength - 1] == '\r') --textLength;
    lines.push_back(
        {content.substr(0, textLength), content.substr(textLength, length - textLength)});
    content.remove_prefix(length);
  }
  return lines;
}

/// The byte-order mark at the start of `content`, or nothing: it belongs to no setting.
std::string_view byteOrderMarkOf(std::string_view content) {
  return content.substr(0, content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

/// The name of the setting a line holds, and its value; none for a line without '='.
std::optional<std::pair<std::string_view, std::string_view>> settingOf(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

/// The file's content with the program's settings set to `preferences`: each line of a setting
/// the program knows gets the new value, every other line (comments, blank lines, settings of
/// other versions of the program) stays byte for byte, and a setting not in the file yet is
/// added at its end, with the line ends the file already uses.
std::string withPreferences(std::string_view old, const Preferences& preferences) {
  const std::pair<std::string_view, bool> settings[] = {
      {kPanelFocus, preferences.panelFocusAfterShot},
      {kPreciseAiming, preferences.preciseAiming},
      {kShowShotPath, preferences.showShotPath},
  };
  bool present[std::size(settings)] = {};
  std::string_view lineEnd = "\n";
  bool lineEndChosen = false;
  const std::string_view mark = byteOrderMarkOf(old);
  std::string content(mark);
  content.reserve(old.size() + 64);
  for (const Line& line : linesOf(old.substr(mark.size()))) {
    if (!lineEndChosen && !line.end.empty()) {
      lineEnd = line.end;
      lineEndChosen = true;
    }
    const auto setting = settingOf(line.text);
    const auto known = std::find_if(std::begin(settings), std::end(settings), [&](const auto& s) {
      return setting && setting->first == s.first;
    });
    if (known == std::end(settings)) {
      content += line.text;
    } else {
      present[known - std::begin(settings)] = true;
      content += known->first;
      content += known->second ? "=1" : "=0";
    }
    content += line.end;
  }
  for (std::size_t i = 0; i < std::size(settings); ++i) {
    if (present[i]) continue;
    if (!content.empty() && content.back() != '\n') content += lineEnd;
    content += settings[i].first;
    content += settings[i].second ? "=1" : "=0";
    content += lineEnd;
  }
  return content;
}

}  // namespace

PreferencesFile::PreferencesFile(Desktop& desktop)
    : path_(desktop.dataDirectory().empty() ? fs::path()
                                            : desktop.dataDirectory() / "Caromin.ini") {}

Preferences PreferencesFile::read() const {
  Preferences preferences;
  if (path_.empty()) return preferences;
  // Only an ordinary file: a pipe or a device at its place would block or never end.
  auto opened = OpenedFile::open(path_, OpenedFile::Access::Read);
  if (std::holds_alternative<FileFailure>(opened)) return preferences;
  const OpenedFile& file = std::get<OpenedFile>(opened);
  if (file.size() > kLargestFile) return preferences;
  std::string content(static_cast<std::size_t>(file.size()), '\0');
  if (!file.readAt(0, content)) return preferences;
  const std::string_view text(content);
  for (const Line& line : linesOf(text.substr(byteOrderMarkOf(text).size()))) {
    const auto setting = settingOf(line.text);
    if (!setting) continue;
    const auto [name, value] = *setting;
    if (name == kPanelFocus) {
      if (const std::optional<bool> on = flag(value)) preferences.panelFocusAfterShot = *on;
    } else if (name == kPreciseAiming) {
      if (const std::optional<bool> on = flag(value)) preferences.preciseAiming = *on;
    } else if (name == kShowShotPath) {
      if (const std::optional<bool> on = flag(value)) preferences.showShotPath = *on;
    }
  }
  return preferences;
}

std::optional<std::u16string> PreferencesFile::write(const Preferences& preferences,
                                                     Language language) const {
  const auto failed = [&](Text what = Text::CannotSaveSettings) {
    return std::u16string(textIn(language, Text::ErrorPrefix)) +
           std::u16string(textIn(language, what)) + u"\n\r" + path_.u16string();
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
  // A linked file is replaced where the link leads, and the link stays.
  const fs::path target = linkTarget(path_);
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return failed();

  // Opened for writing too, as the data file is: a file the user made read-only is refused
  // and kept, although the rename alone would pass over its permissions.
  std::string old;
  std::optional<fs::perms> permissions;
  {
    auto opened = OpenedFile::open(target, OpenedFile::Access::ReadWrite);
    if (const FileFailure* why = std::get_if<FileFailure>(&opened)) {
      if (*why == FileFailure::Denied) return failed(Text::CannotOpenSettingsForWriting);
      if (*why != FileFailure::Missing) return failed();
    } else {
      const OpenedFile& file = std::get<OpenedFile>(opened);
      // Not ours, and it would be lost: refused rather than replaced by two lines.
      if (file.size() > kLargestFile) return failed(Text::SettingsTooLarge);
      old.resize(static_cast<std::size_t>(file.size()));
      if (!file.readAt(0, old)) return failed();
      std::error_code unknown;
      const fs::file_status current = fs::status(target, unknown);
      if (!unknown) permissions = current.permissions();
    }
    // Closed before the rename: Windows refuses to replace a file that is still open.
  }

  // A file grown past the limit would be passed over at the next start, the choice with it.
  const std::string content = withPreferences(old, preferences);
  if (content.size() > kLargestFile) return failed(Text::SettingsTooLarge);

  // Replaced whole, as the data file is: a crash leaves the old file or the new one.
  auto begun = FileReplacement::begin(target, permissions);
  if (std::holds_alternative<FileFailure>(begun)) return failed();
  FileReplacement& replacement = std::get<FileReplacement>(begun);
  if (!replacement.write(content)) return failed();
  if (replacement.commit() != FileReplacement::Outcome::Done) return failed();
  return std::nullopt;
}

}  // namespace caromin
