#include "platform/win32/replace_file.h"

#include <windows.h>

namespace caromin {

bool replaceFileWriteThrough(const std::filesystem::path& replacement,
                             const std::filesystem::path& target) {
  // Not ReplaceFileW: it needs the target to exist already, and it may leave the content in a
  // backup name when it fails half way. A move with these flags is one rename on NTFS, and
  // write-through returns only once that rename has reached the disk.
  return MoveFileExW(replacement.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace caromin
