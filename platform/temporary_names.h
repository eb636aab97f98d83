#pragma once
/// The names under which a file's new content is written beside it before it replaces the
/// file: "<name>.<16 lower-case hexadecimal digits>.tmp". One naming for every platform, so
/// that the temporary files a killed writer left can be told from anything else in the folder.
#include <cstdint>
#include <filesystem>

namespace caromin {

/// A temporary name beside `target`, its digits taken from `bits`.
std::filesystem::path temporaryNameFor(const std::filesystem::path& target, std::uint64_t bits);

/// Whether `candidate` is a temporary name of `target`'s naming.
bool isTemporaryNameOf(const std::filesystem::path& candidate, const std::filesystem::path& target);

/// Removes the temporary files beside `target` that a writer of it left when its process died.
/// Only for a caller that holds the lock every writer of `target` takes while its temporary
/// file exists, so that no live writer's file is touched. Returns how many were removed.
int removeLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace caromin
