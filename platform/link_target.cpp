#include "platform/link_target.h"

#include <system_error>

namespace caromin {

namespace fs = std::filesystem;

fs::path linkTarget(fs::path file) {
  // As many hops as the system itself follows before it gives up on a loop.
  std::error_code error;
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(file, error)); ++hop) {
    const fs::path target = fs::read_symlink(file, error);
    if (error) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

}  // namespace caromin
