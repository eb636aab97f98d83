#include "platform/fake/temp_directory.h"

#include <random>
#include <string>
#include <system_error>

namespace caromin {

namespace fs = std::filesystem;

namespace {

/// Makes a directory of a fresh random name under `base`; empty when `base` refuses it.
fs::path makeUnder(const fs::path& base, std::string_view prefix, std::error_code& error) {
  std::random_device seed;
  for (;;) {
    fs::path path = base / (std::string(prefix) + std::to_string(seed()) + std::to_string(seed()));
    if (fs::create_directory(path, error)) return path;
    if (error) return {};
    // The name was taken: another one.
  }
}

}  // namespace

TempDirectory::TempDirectory(std::string_view prefix, TempBacking backing, const fs::path& base) {
  std::error_code error;
  if (!base.empty()) {
    path_ = makeUnder(base, prefix, error);
  } else if (backing == TempBacking::MemoryIfAvailable && fs::is_directory("/dev/shm", error)) {
    // /dev/shm may exist without letting us write there; the temporary folder then.
    path_ = makeUnder("/dev/shm", prefix, error);
  }
  if (path_.empty() && base.empty()) path_ = makeUnder(fs::temp_directory_path(), prefix, error);
  if (path_.empty()) throw fs::filesystem_error("cannot make a temporary directory", base, error);
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  // A test may have taken the owner's rights away to provoke failures; removal needs them.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, error);
}

}  // namespace caromin
