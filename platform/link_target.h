#pragma once
/// Where a chain of symbolic links ends, so that a linked file is replaced where it lies and the
/// link is kept (users who keep their files elsewhere and link them in). A path that is no link
/// is its own end; a link that leads nowhere ends at the missing file it names.
#include <filesystem>

namespace caromin {

std::filesystem::path linkTarget(std::filesystem::path file);

}  // namespace caromin
