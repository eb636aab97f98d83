#pragma once
/// The program's own settings file, Caromin.ini in the data folder beside the data file (whose
/// format stays as it is): one `name=value` a line. Reading never fails: a missing, unreadable
/// or garbled file, or a line the program does not know, leaves the defaults. Writing makes the
/// data folder when it is missing and replaces the file whole.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/language.h"
#include "state/program_state.h"

namespace caromin {

class PreferencesFile {
 public:
  explicit PreferencesFile(Desktop& desktop);

  /// <data folder>/Caromin.ini; empty without a data folder (read as the defaults, never
  /// written).
  const std::filesystem::path& path() const { return path_; }
  Preferences read() const;
  /// The message for the user, in `language`, when the file could not be written.
  std::optional<std::u16string> write(const Preferences& preferences, Language language) const;

 private:
  std::filesystem::path path_;
};

}  // namespace caromin
