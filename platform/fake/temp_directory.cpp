#include "platform/fake/temp_directory.h"

#include <random>
#include <string>

namespace caromin {

TempDirectory::TempDirectory() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  do {
    path_ = base / ("caromin-" + std::to_string(seed()) + std::to_string(seed()));
  } while (!std::filesystem::create_directory(path_));
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  // A test may have taken the owner's rights away to provoke failures; removal needs them.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

}  // namespace caromin
