#pragma once
/// The data file DataFiles/Data.dat under the program's directory: ten slots of saved table
/// settings, slot n at byte (n - 1) * 38, no header. The file grows only as far as the highest
/// slot ever written, so a short file is normal and slots past its end read as empty. Every
/// operation opens the file, does its work and closes it again; a write replaces the file
/// whole.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/desktop.h"
#include "settings/settings_record.h"

namespace caromin {

/// Number of slots in the data file.
constexpr int kSlotCount = 10;
/// The slots listed by title in the load and save dialogs (slot 10 keeps the last settings).
constexpr int kTitledSlotCount = 9;

/// Why a data file operation failed, as the text of a message box.
struct DataFileError {
  std::u16string message;
};

/// A record read from the file, or why it could not be read.
using RecordRead = std::variant<SettingsRecord, DataFileError>;

/// The titles of slots 1..9. A file that was read but is not a whole number of records gives
/// both an error and the titles of its complete records (the others empty), so the caller can
/// show the message and still list them; a file that could not be read gives no titles.
struct TitlesRead {
  std::array<std::u16string, kTitledSlotCount> titles;  // titles[0] is slot 1
  bool listed = false;  // the file was read: the titles are there to be listed
  std::optional<DataFileError> error;
};

class DataFile {
 public:
  explicit DataFile(Desktop& desktop) : desktop_(desktop) {}

  /// Where the data file lives: <program directory>/DataFiles/Data.dat.
  std::filesystem::path path() const;
  /// Whether the data file exists as an ordinary file.
  bool exists() const;

  /// Reads slot 1..10. A slot never written, or wholly past the end of the file, reads as an
  /// all-zero record (Slot 0, empty title). A slot cut short by the end of the file is an error.
  RecordRead readRecord(int slot) const;
  /// Reads the titles of slots 1..9 in one opening. A file length that is not a whole number
  /// of records is reported along with the titles of the complete records.
  TitlesRead readTitles() const;

  /// Writes `record` into the slot named by its own Slot field (1..10), leaving every other
  /// slot as it was. Creates the folder and the file when missing and fills any distance
  /// between the old end of the file and the slot with zero bytes. The whole new content is
  /// written beside the file under a temporary name, flushed to the disk and renamed over it,
  /// so that a crash or a failure at any point leaves the file with its old content or its new
  /// one, never part of either. A file the user cannot write (read-only) is refused and kept.
  std::optional<DataFileError> writeRecord(const SettingsRecord& record) const;
  /// Creates the DataFiles folder and an empty data file, each only when missing.
  std::optional<DataFileError> createEmpty() const;

 private:
  Desktop& desktop_;
};

}  // namespace caromin
