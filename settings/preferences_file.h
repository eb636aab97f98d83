#pragma once
/// The program's own settings file, Caromin.ini in the data folder beside the data file (whose
/// format stays as it is): one `name=value` a line, "\n" or "\r\n" line ends, a UTF-8
/// byte-order mark allowed before the first. Reading never fails: a missing, unreadable or
/// garbled file, or a line the program does not know, leaves the defaults. Writing makes the
/// data folder when it is missing and replaces the file whole, changing only the lines of the
/// program's own settings: comments and the settings of other versions stay. As with the data
/// file, a linked file is replaced where the link leads, and a file the user made read-only or
/// one longer than any settings file is refused with a message and kept.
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
