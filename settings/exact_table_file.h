#pragma once
/// The exact values the table finder found for the stored records, in a file of their own
/// beside the data file (whose format stays as it is): <data folder>/ExactTables.txt. A text
/// file, one record's values a line between a versioned first line and an "end" line:
///
///     Caromin exact tables 1
///     slot 10 fields 119 601 99 900 19 exact 119.31 600.875 99.0625 900.4375 19.8125
///     slot 3 fields 80 400 60 700 - exact 80.25 399.5 60.125 700 -
///     end
///
/// ("-": no ball was found, the diameter field is the user's; each number in the shortest form
/// that reads back as the same double, so that a recalled record aims as the found one did).
/// Reading never fails: a missing file, one of another version, a truncated one (no "end"), a
/// line out of form, a slot twice, or a value that does not lie within a pixel of its field
/// makes the whole file count as empty. Writing replaces the file whole, crash-safe, as the
/// other files are.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "state/program_state.h"

namespace caromin {

/// The exact values by record slot (1 to 10).
using ExactTables = std::map<int, ExactTable>;

/// The file's text for `tables`.
std::string exactTablesText(const ExactTables& tables);
/// The values `text` holds; empty when it is not wholly a file of this version.
ExactTables parseExactTables(std::string_view text);

class ExactTableFile {
 public:
  explicit ExactTableFile(Desktop& desktop);

  /// <data folder>/ExactTables.txt; empty without a data folder (nothing read or written).
  const std::filesystem::path& path() const { return path_; }
  /// The exact values kept for a record's slot, if any.
  std::optional<ExactTable> read(int slot) const;
  /// Keeps `exact` for the slot, or forgets the slot's values when there are none. False when
  /// the file could not be written: the record stands without them.
  bool write(int slot, const std::optional<ExactTable>& exact) const;

 private:
  ExactTables readAll() const;
  std::filesystem::path path_;
};

}  // namespace caromin
