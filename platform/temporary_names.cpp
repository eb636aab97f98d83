/*
 * Builds and recognises the names of the temporary files written beside a target: the target's
 * file name, a dot, 16 lower-case hexadecimal digits and ".tmp". temporaryNameFor produces such a
 * name, and isTemporaryNameOf checks a name against exactly that shape. removeLeftoverTemporaries
 * relies on that check to find and delete matching files in the target's folder.
 */
#include "platform/temporary_names.h"

#include <string>
#include <system_error>

namespace caromin {

namespace fs = std::filesystem;

namespace {
constexpr char kDigits[] = "0123456789abcdef";
constexpr std::size_t kDigitCount = 16;
constexpr std::string_view kSuffix = ".tmp";
}  // namespace

fs::path temporaryNameFor(const fs::path& target, std::uint64_t bits) {
  std::string suffix = ".";
  // The lowest nibble comes out first, so the digits read backwards. For example, bits 0x1A gives
  // ".a100000000000000.tmp": "a", then "1", then fourteen zeros.
  for (std::size_t i = 0; i < kDigitCount; ++i, bits >>= 4) suffix += kDigits[bits & 15];
  suffix += kSuffix;
  fs::path name = target;
  name += suffix;
  return name;
}

bool isTemporaryNameOf(const fs::path& candidate, const fs::path& target) {
  const std::string name = candidate.filename().string();
  const std::string base = target.filename().string() + ".";
  // The length is checked first so that neither compare below can reach past the name. For a
  // target named "data", the base is "data." (5 characters), so a match must be 5 + 16 + 4 = 25
  // characters long.
  if (name.size() != base.size() + kDigitCount + kSuffix.size()) return false;
  if (name.compare(0, base.size(), base) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (std::size_t i = base.size(); i < base.size() + kDigitCount; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

int removeLeftoverTemporaries(const fs::path& target) {
  int removed = 0;
  std::error_code error;
  fs::directory_iterator entries(target.parent_path(), error);
  // An error from opening the folder or from stepping through it ends the loop quietly, and the
  // count made so far is returned.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    // Only ordinary files of our naming: a folder or a link of that name is someone else's.
    std::error_code kind;
    if (!isTemporaryNameOf(entry.path(), target) || !entry.is_regular_file(kind) ||
        entry.is_symlink(kind)) {
      continue;
    }
    std::error_code ignored;
    // A file that cannot be removed is neither counted nor a reason to stop.
    if (fs::remove(entry.path(), ignored)) ++removed;
  }
  return removed;
}

}  // namespace caromin
