#pragma once
/// Putting a file's new content in place on Windows.
#include <filesystem>

namespace caromin {

/// Moves `replacement` over `target` in one step: NTFS carries the move out whole or not at
/// all, so `target` holds either its old content or the new one, and the move is on the disk
/// when this returns. False when it failed; both files are then as they were.
bool replaceFileWriteThrough(const std::filesystem::path& replacement,
                             const std::filesystem::path& target);

}  // namespace caromin
