#pragma once
// Very long files for tests, made without the disk space their length would take.
#include <cstdint>
#include <filesystem>

namespace caromin::testing {

/// Makes the file at `path` `length` bytes long, the bytes added a hole that takes no space on
/// the disk and reads as zeros: a sparse file on Windows, plain truncate on POSIX. MinGW's
/// std::filesystem::resize_file instead refuses any length the disk could not hold whole.
/// False when the length could not be set.
bool resizeSparse(const std::filesystem::path& path, std::uintmax_t length);

}  // namespace caromin::testing
