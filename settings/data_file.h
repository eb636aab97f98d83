#pragma once
/// The data file Data.dat in the desktop's data folder (DataFiles beside the program, or the
/// user's data folder): ten slots of saved table settings, slot n at byte (n - 1) * 38, no
/// header. The file grows only as far as the highest
/// slot ever written, so a short file is normal and slots past its end read as empty. Every
/// operation opens the file, does its work and closes it again; a write replaces the file
/// whole, under a lock that every copy of the program sharing the file takes.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/desktop.h"
#include "platform/language.h"
#include "settings/settings_record.h"

namespace caromin {

/// Number of slots in the data file.
constexpr int kSlotCount = 10;
/// The slots listed by title in the load and save dialogs (slot 10 keeps the last settings).
constexpr int kTitledSlotCount = 9;
/// The longest data file a write accepts. The program itself writes 380 bytes at most; bytes
/// after its slots are kept, up to this length. A longer file is no data file of ours, and
/// copying it whole for every save would take the disk's time and space.
constexpr std::uintmax_t kLargestDataFile = 16 * 1024 * 1024;
/// How long a write waits for another copy of the program to finish its own.
constexpr std::chrono::milliseconds kDataFileLockWait{3000};

/// Why a data file operation failed, as the text of a message box.
struct DataFileError {
  std::u16string message;
};

/// Bytes of the data file that belong to no record, found by a write that kept them: those
/// after slot 10 and a last record cut short. Other programs may have put them there, so a
/// write never drops them, but the user hears of them once.
struct StrayBytes {
  std::uintmax_t count = 0;       ///< none: the file is whole records
  std::uintmax_t fileLength = 0;  ///< the file's length after the write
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
  /// Its messages are in `language`.
  explicit DataFile(Desktop& desktop, std::chrono::milliseconds lockWait = kDataFileLockWait,
                    Language language = Language::Chinese);

  /// Where the data file lives: <data folder>/Data.dat. Empty when the desktop has no data
  /// folder: the file never exists then, and reading or writing it says that HOME is not set.
  const std::filesystem::path& path() const { return path_; }
  /// Whether the data file exists as an ordinary file.
  bool exists() const;
  /// The refusal to use what stands at the data file's place when it is not an ordinary file
  /// (a folder, a pipe, a device, a socket): reading a pipe would wait for ever, writing a
  /// device would send the record anywhere. Nothing when the place holds an ordinary file or
  /// nothing at all.
  std::optional<DataFileError> refusalOfOddFile() const;

  /// Reads slot 1..10. A slot never written, or wholly past the end of the file, reads as an
  /// all-zero record (Slot 0, empty title). A slot cut short by the end of the file is an error.
  RecordRead readRecord(int slot) const;
  /// Reads the titles of slots 1..9 in one opening. A file length that is not a whole number
  /// of records is reported along with the titles of the complete records.
  TitlesRead readTitles() const;

  /// Writes `record` into the slot named by its own Slot field (1..10), leaving every other
  /// slot as it was. Creates the folder and the file when missing and fills any distance
  /// between the old end of the file and the slot with zero bytes. The whole new content is
  /// copied beside the file under a temporary name in pieces of bounded size, flushed to the
  /// disk and renamed over it, so that a crash or a failure at any point leaves the file with
  /// its old content or its new one, never part of either. The read, change and write happen
  /// under the lock file "Data.dat.lock", so that two copies of the program saving at once
  /// both keep their records; a write that cannot get the lock within the wait changes
  /// nothing. Holding the lock, it removes the temporary files that killed writes left.
  /// Refused, with the file kept: a file the user cannot write (read-only), one that is not
  /// an ordinary file, one longer than kLargestDataFile. A write that succeeds puts in `stray`
  /// (when given) the bytes it kept that belong to no record.
  std::optional<DataFileError> writeRecord(const SettingsRecord& record,
                                           StrayBytes* stray = nullptr) const;
  /// The notice of the bytes a write kept that belong to no record, said once for each state
  /// of the file: `toldAtLength` holds the file's length when it was last said (none since the
  /// file was last found to be whole records) and follows what is said. The length is what a
  /// user or another program changes when it adds to the file, and what this program's own
  /// writes leave as it was: every save would otherwise repeat the notice.
  std::optional<std::u16string> strayBytesNotice(const StrayBytes& stray,
                                                 std::optional<std::uintmax_t>& toldAtLength) const;
  /// Creates the data folder and an empty data file, each only when missing.
  std::optional<DataFileError> createEmpty() const;

 private:
  Desktop& desktop_;
  std::filesystem::path path_;
  std::chrono::milliseconds lockWait_;
  Language language_;
};

}  // namespace caromin
